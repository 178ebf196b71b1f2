// simulate execute_file read_file write_file
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "simulate/host_float.h"
#include "simulate/machine.h"
#include "simulate/statistics.h"
#include "simulate/transcendental/cordic.h"
#include "simulate/write_file.h"

namespace {

[[noreturn]] void usage() {
    std::puts("Usage: simulate execute_file read_file write_file");
    std::exit(1);
}

void refuse_if_same(const struct stat& output, FILE* input, const char* role, const char* input_name,
                    const char* output_name) {
    struct stat in;
    if (fstat(fileno(input), &in) != 0 || in.st_dev != output.st_dev || in.st_ino != output.st_ino) return;
    std::fprintf(stderr, "simulate: write_file %s is the same file as %s %s; it is left as it is\n",
                 output_name, role, input_name);
    std::exit(1);
}

// write_file is created or truncated only once both inputs are open, and not
// at all when it is one of them (`simulate p.bin in p.bin` would load an
// empty image): it is opened without truncating, compared, then truncated.
// Pipes and devices named twice are fine.
int open_write_file(char** argv) {
    int fd = open(argv[3], O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) usage();
    struct stat output;
    if (fstat(fd, &output) == 0 && S_ISREG(output.st_mode)) {
        refuse_if_same(output, fpx, "execute_file", argv[1], argv[3]);
        refuse_if_same(output, fpr, "read_file", argv[2], argv[3]);
        if (ftruncate(fd, 0) != 0) {
            std::fprintf(stderr, "simulate: cannot truncate %s: %s\n", argv[3], std::strerror(errno));
            std::exit(1);
        }
    }
    return fd;
}

}  // namespace

int main(int argc, char** argv) {
    set_host_float_mode();
    cordic_init();
    if (argc != 4) usage();
    handle_signals();
    if (!(fpx = std::fopen(argv[1], "rb"))) usage();
    if (!(fpr = std::fopen(argv[2], "rb"))) usage();
    attach_write_file(open_write_file(argv), argv[3]);
    load_image(fpx);
    run();
    print_statistics();
    finish_simulation(0);
}
