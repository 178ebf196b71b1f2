// simulate [OPTION]... execute_file read_file write_file
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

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
#include "simulate/engines/profile_counts.h"
#include "simulate/engines/stop_requests.h"
#include "simulate/machine.h"
#include "simulate/options.h"
#include "simulate/profiler/run_profile.h"
#include "simulate/profiler/timing_model.h"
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

// The timing model of --timing, read before anything else is opened.
std::optional<timing_model> read_timing(const char* path) {
    if (!path) return std::nullopt;
    FILE* file = std::fopen(path, "rb");
    std::string text;
    char buffer[4096];
    for (size_t n; file && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    if (!file || std::ferror(file)) {
        std::fprintf(stderr, "simulate: cannot read %s: %s\n", path, std::strerror(errno));
        std::exit(1);
    }
    std::fclose(file);
    timing_reading read = read_timing_model(text, path);
    if (!read.error.empty()) {
        std::fprintf(stderr, "simulate: %s\n", read.error.c_str());
        std::exit(1);
    }
    return read.model;
}

void add_input(std::vector<input_file>& inputs, const char* role, const std::string& name, int fd) {
    input_file input{role, name, {}};
    if (fd >= 0 ? fstat(fd, &input.status) == 0 : stat(name.c_str(), &input.status) == 0)
        inputs.push_back(std::move(input));
}

// What the profile's files must not overwrite; write_file by its name
// while it is not open (write_fd -1), if it exists.
std::vector<input_file> profile_inputs(const simulate_options& options, int write_fd) {
    std::vector<input_file> inputs;
    add_input(inputs, "execute_file", options.execute_file, fileno(fpx));
    add_input(inputs, "read_file", options.read_file, fileno(fpr));
    add_input(inputs, "write_file", options.write_file, write_fd);
    add_input(inputs, "symbol map", map_path(options.execute_file), -1);
    if (options.timing_file) add_input(inputs, "timing model", options.timing_file, -1);
    return inputs;
}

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
    simulate_options options = parse_command_line(argc, argv);
    const std::optional<timing_model> timing = read_timing(options.timing_file);
    const timing_model* model = timing ? &*timing : nullptr;
    if (options.profile.any() && !engine_serves_profile(options.engine)) {
        std::fprintf(stderr, "simulate: the %s engine cannot profile; the %s engine runs the program\n",
                     engine_name(options.engine), engine_name(engine_kind::fast));
        options.engine = engine_kind::fast;
    }
    pipeline_events_wanted = options.timing_file || options.stats_json;
    handle_signals(on_interrupt);
    if (!(fpx = std::fopen(options.execute_file, "rb"))) usage();
    if (!(fpr = std::fopen(options.read_file, "rb"))) usage();
    load_image(fpx);
    set_up_debugging(options);
    trace_name = options.trace_file && std::strcmp(options.trace_file, "-") == 0 ? "on standard error"
                                                                                 : options.trace_file;
    if (options.profile.any())
        check_profile_outputs(options.profile, profile_inputs(options, -1), options.write_file);
    const int write_fd = open_write_file(options);
    attach_write_file(write_fd, options.write_file);
    const std::vector<input_file> inputs = profile_inputs(options, write_fd);
    if (options.profile.any()) start_run_profile(options.execute_file, model);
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
        if (model) {
            const run_events events{op_count,
                                    fnct_count,
                                    static_cast<uint64_t>(taken_branch_count),
                                    static_cast<uint64_t>(load_use_count),
                                    static_cast<uint64_t>(fcache_count),
                                    static_cast<uint64_t>(pfcache_count),
                                    static_cast<uint64_t>(lcache_count)};
            uint64_t total = 0;
            for (int64_t count : op_count) total += static_cast<uint64_t>(count);
            std::fputs(estimate_lines(*model, estimated_cycles(*model, events), total).c_str(), stdout);
        }
        if (options.stats_json && !write_statistics_json(options.stats_json, run_time.count()))
            exit_status = 1;
    }
    // The profile's files after an abort too: the run so far. write_file is
    // written out first, for they take the signals over while they are written.
    if (options.profile.any() && (end == run_end::ended || end == run_end::aborted)) {
        flush_write_file();
        if (!write_profile_files(options.profile, collected_profile(end == run_end::ended, model), inputs))
            exit_status = 1;
    }
    finish_simulation(exit_status);
}
