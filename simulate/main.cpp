// simulate [OPTION]... execute_file read_file write_file
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "simulate/core/console.h"
#include "simulate/core/host_float.h"
#include "simulate/core/statistics.h"
#include "simulate/core/statistics_json.h"
#include "simulate/core/write_file.h"
#include "simulate/debugger/debug_console.h"
#include "simulate/debugger/debug_points.h"
#include "simulate/debugger/image_symbols.h"
#include "simulate/debugger/stops.h"
#include "simulate/debugger/trace.h"
#include "simulate/engines/stop_requests.h"
#include "simulate/machine.h"
#include "simulate/options.h"
#include "simulate/transcendental/cordic.h"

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

// Ctrl-C stops a run in the console, and aborts it there (write_file
// complete) while the console waits for an answer; elsewhere (in the step
// command, at the very start or end) it ends the process as SIGTERM does.
interrupt_meaning on_interrupt() {
    if (interrupt_running_engine()) return interrupt_meaning::stop;
    if (interrupt_waiting_console() || interrupt_waiting_debug_console()) return interrupt_meaning::abort;
    return interrupt_meaning::end;
}

uint32_t location_of(const char* option, const char* text) {
    const location found = parse_location(text);
    if (!found.error.empty()) {
        std::fprintf(stderr, "simulate: %s: %s\n", option, found.error.c_str());
        std::exit(1);
    }
    return found.address;
}

// The stop requests and the trace that the options ask for, on the loaded image.
void set_up_debugging(const simulate_options& options) {
    if (!options.uses_locations()) return;  // a stale map says nothing on a plain run
    load_image_symbols(options.execute_file);
    // Numbered as the debug console numbers its own, for its `info breakpoints`.
    for (const char* text : options.breakpoints)
        add_point(point_kind::breakpoint, location_of("--break", text));
    for (const char* text : options.watches) add_point(point_kind::watchpoint, location_of("--watch", text));
    if (!options.trace_file) return;
    std::optional<uint32_t> from;
    if (options.trace_from) from = location_of("--trace-from", options.trace_from);
    FILE* out = stderr;
    if (std::strcmp(options.trace_file, "-") != 0 && !(out = std::fopen(options.trace_file, "w"))) {
        std::fprintf(stderr, "simulate: cannot open trace %s: %s\n", options.trace_file,
                     std::strerror(errno));
        std::exit(1);
    }
    start_trace(out, from);
    signal_end_note = "; the trace may lack its last lines";
}

const char* trace_name = nullptr;

// Ends the process: write_file, the trace and standard output are flushed,
// and a failure to write them is reported and turns the status into 1.
[[noreturn]] void finish_simulation(int exit_status) {
    flush_write_file();
    if (tracing() && !stop_trace()) {
        std::fprintf(stderr, "simulate: cannot write trace %s: %s\n", trace_name, std::strerror(errno));
        exit_status = 1;
    }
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
    handle_signals(on_interrupt);
    if (!(fpx = std::fopen(options.execute_file, "rb"))) usage();
    if (!(fpr = std::fopen(options.read_file, "rb"))) usage();
    load_image(fpx);
    set_up_debugging(options);
    trace_name = options.trace_file && std::strcmp(options.trace_file, "-") == 0 ? "on standard error"
                                                                                 : options.trace_file;
    attach_write_file(open_write_file(options), options.write_file);
    if (!options.step_command) run_shell_command = [](const char*) { return 0; };
    if (options.listing) list_code_at_stop = [] { print_listing_around(pc); };
    enable_interrupt_requests();
    const auto start = std::chrono::steady_clock::now();
    const run_end end = options.debug ? debug_run(options.engine, options.max_instructions)
                                      : run_in_console(options.engine, options.max_instructions);
    const std::chrono::duration<double> run_time = std::chrono::steady_clock::now() - start;
    int exit_status = end == run_end::output_failed ? 1 : 0;
    if (end == run_end::ended) {
        print_statistics();
        if (options.stats_json && !write_statistics_json(options.stats_json, run_time.count()))
            exit_status = 1;
    }
    finish_simulation(exit_status);
}
