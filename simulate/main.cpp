// simulate execute_file read_file write_file
#include <cstdio>
#include <cstdlib>

#include "cordic.h"
#include "host_float.h"
#include "machine.h"
#include "statistics.h"

namespace {

[[noreturn]] void usage() {
    std::puts("Usage: simulate execute_file read_file write_file");
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    set_host_float_mode();
    cordic_init();
    if (argc != 4) usage();
    // write_file is created or truncated only once both inputs are open.
    if (!(fpx = std::fopen(argv[1], "rb"))) usage();
    if (!(fpr = std::fopen(argv[2], "rb"))) usage();
    if (!(fpw = std::fopen(argv[3], "wb"))) usage();
    write_file_name = argv[3];
    load_image(fpx);
    run();
    print_statistics();
    finish_simulation(0);
}
