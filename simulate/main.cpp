// simulate execute_file read_file write_file
#include <fcntl.h>

#include <cstdio>
#include <cstdlib>

#include "cordic.h"
#include "host_float.h"
#include "machine.h"
#include "statistics.h"
#include "write_file.h"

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
    handle_signals();
    // write_file is created or truncated only once both inputs are open.
    if (!(fpx = std::fopen(argv[1], "rb"))) usage();
    if (!(fpr = std::fopen(argv[2], "rb"))) usage();
    int write_file = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (write_file < 0) usage();
    attach_write_file(write_file, argv[3]);
    load_image(fpx);
    run();
    print_statistics();
    finish_simulation(0);
}
