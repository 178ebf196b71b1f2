// simulate [OPTION]... execute_file read_file write_file
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "simulate/console.h"
#include "simulate/debug_console.h"
#include "simulate/host_float.h"
#include "simulate/image_symbols.h"
#include "simulate/machine.h"
#include "simulate/options.h"
#include "simulate/run.h"
#include "simulate/statistics.h"
#include "simulate/transcendental/cordic.h"
#include "simulate/write_file.h"

namespace {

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
int open_write_file(const simulate_options& files) {
    int fd = open(files.write_file, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) usage();
    struct stat output;
    if (fstat(fd, &output) == 0 && S_ISREG(output.st_mode)) {
        refuse_if_same(output, fpx, "execute_file", files.execute_file, files.write_file);
        refuse_if_same(output, fpr, "read_file", files.read_file, files.write_file);
        if (ftruncate(fd, 0) != 0) {
            std::fprintf(stderr, "simulate: cannot truncate %s: %s\n", files.write_file,
                         std::strerror(errno));
            std::exit(1);
        }
    }
    return fd;
}

// Ends the process: write_file and standard output are flushed, and a failure
// to write them is reported and turns the status into 1.
[[noreturn]] void finish_simulation(int exit_status) {
    flush_write_file();
    if (int error = write_file_error()) {
        std::fprintf(stderr, "simulate: cannot write %s: %s\n", write_file_name, std::strerror(error));
        exit_status = 1;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "simulate: cannot write standard output: %s\n", std::strerror(errno));
        exit_status = 1;
    }
    std::exit(exit_status);
}

}  // namespace

int main(int argc, char** argv) {
    set_host_float_mode();
    cordic_init();
    const simulate_options options = parse_command_line(argc, argv);
    handle_signals();
    if (!(fpx = std::fopen(options.execute_file, "rb"))) usage();
    if (!(fpr = std::fopen(options.read_file, "rb"))) usage();
    attach_write_file(open_write_file(options), options.write_file);
    load_image(fpx);
    if (options.listing || options.debug) load_image_symbols(options.execute_file);
    list_code_at_stops = options.listing;
    const run_end end = options.debug ? debug_run(options.engine) : run(options.engine);
    if (end == run_end::ended) print_statistics();
    finish_simulation(end == run_end::output_failed ? 1 : 0);
}
