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
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/output_file.h"
#include "isa/program_image.h"
#include "isa/symbol_map.h"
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

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "simulate: %s\n", message.c_str());
    std::exit(1);
}

// "-" is standard input.
FILE* open_input(const char* name) { return std::strcmp(name, "-") == 0 ? stdin : std::fopen(name, "rb"); }

input_file input_named(const char* role, const char* name, FILE* file) {
    input_file input{role, name, {}};
    fstat(fileno(file), &input.status);
    return input;
}

// Ctrl-C stops a run in the console, and aborts it there (write_file
// complete) while the step-mode console waits for an answer; at the debug
// console's prompt the session goes on; elsewhere (in the step command, at
// the very start or end) it ends the process as SIGTERM does.
interrupt_meaning on_interrupt() {
    if (interrupt_running_engine()) return interrupt_meaning::stop;
    if (interrupt_waiting_debug_console()) return interrupt_meaning::note;
    if (interrupt_waiting_console()) return interrupt_meaning::abort;
    return interrupt_meaning::end;
}

uint32_t location_of(const char* option, const char* text) {
    const location found = parse_location(text);
    if (!found.error.empty()) fail(std::string(option) + ": " + found.error);
    return found.address;
}

// The stop requests that the options ask for, on the loaded image, and where
// the trace starts.
std::optional<uint32_t> set_up_debugging(const simulate_options& options) {
    if (!options.uses_locations()) return std::nullopt;  // a stale map says nothing on a plain run
    load_image_symbols(options.execute_file);
    // Numbered as the debug console numbers its own, for its `info breakpoints`.
    for (const char* text : options.breakpoints)
        add_point(point_kind::breakpoint, location_of("--break", text));
    for (const char* text : options.watches) add_point(point_kind::watchpoint, location_of("--watch", text));
    if (options.trace_from) return location_of("--trace-from", options.trace_from);
    return std::nullopt;
}

// Every file that the run writes, through the guard: all of them are
// checked against the inputs and each other before any is truncated.
struct run_outputs {
    std::optional<output_file> write_file, trace, statistics, json, profile, folded, flame;
};
run_outputs outputs;

// The outputs that the options name. write_file that cannot be opened gives
// the usage line, as the other two files do; every other refusal says why.
void open_outputs(const simulate_options& options) {
    try {
        try {
            outputs.write_file.emplace(options.write_file, std::vector<input_file>{}, "write_file",
                                       output_file::writing::streamed);
        } catch (const same_file_error&) {
            throw;
        } catch (const std::runtime_error&) {
            usage();
        }
        if (options.trace_file && std::strcmp(options.trace_file, "-") != 0)
            outputs.trace.emplace(options.trace_file, std::vector<input_file>{}, "trace",
                                  output_file::writing::streamed);
        if (options.stats_file)
            outputs.statistics.emplace(options.stats_file, std::vector<input_file>{}, "statistics");
        if (options.stats_json)
            outputs.json.emplace(options.stats_json, std::vector<input_file>{}, "JSON statistics");
        if (options.profile.report)
            outputs.profile.emplace(options.profile.report, std::vector<input_file>{}, "profile");
        if (options.profile.folded)
            outputs.folded.emplace(options.profile.folded, std::vector<input_file>{}, "folded stacks");
        if (options.profile.flame)
            outputs.flame.emplace(options.profile.flame, std::vector<input_file>{}, "flame graph");
    } catch (const std::runtime_error& error) {
        fail(error.what());
    }
}

const char* trace_name = nullptr;

// The debug console's `run`: the image loaded afresh from its file (and its
// map again if the image changed), the machine as at the start, read_file
// from its start, write_file emptied.
image_stamp loaded;  // of the image as last loaded from its file

std::string_view image_in_memory() { return {reinterpret_cast<const char*>(mem), image_length}; }

std::string restart_program(const simulate_options& options) {
    FILE* image = open_input(options.execute_file);
    if (!image || image == stdin)
        return std::string("cannot read ") + options.execute_file + " again" +
               (image ? ": it is standard input" : std::string(": ") + std::strerror(errno));
    if (!restart_write_file())
        return std::string("cannot empty ") + options.write_file + ": " + std::strerror(errno);
    clear_machine_state();
    load_image(image);
    std::fclose(image);
    const image_stamp now = stamp_of(image_in_memory());
    if (now != loaded) {
        std::printf("%s has changed: its symbols are read again\n", options.execute_file);
        load_image_symbols(options.execute_file);
        loaded = now;
    }
    rebase_watches();
    std::clearerr(fpr);
    if (std::fseek(fpr, 0, SEEK_SET) != 0)
        std::printf("read_file %s cannot go back to its start: GET reads on from where it is\n",
                    options.read_file);
    return "";
}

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

// Writes a whole output; false when it could not be written (said on
// standard error).
bool write_whole(output_file& file, const std::string& text) {
    try {
        file.write(text);
        return true;
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "simulate: %s\n", error.what());
        return false;
    }
}

// The cycle estimate of the timing model, after the statistics table.
std::string estimate_text(const timing_model& model) {
    const run_events events{op_count,
                            fnct_count,
                            static_cast<uint64_t>(taken_branch_count),
                            static_cast<uint64_t>(load_use_count),
                            static_cast<uint64_t>(fcache_count),
                            static_cast<uint64_t>(pfcache_count),
                            static_cast<uint64_t>(lcache_count)};
    uint64_t total = 0;
    for (int64_t count : op_count) total += static_cast<uint64_t>(count);
    return estimate_lines(model, estimated_cycles(model, events), total);
}

// The statistics table (with the estimate of a timing model) and its JSON
// after a normal end; false when one of them could not be written.
bool write_statistics(const simulate_options& options, double run_seconds, const timing_model* model) {
    bool written = true;
    const std::string table = statistics_table() + (model ? estimate_text(*model) : "");
    if (outputs.statistics)
        written = write_whole(*outputs.statistics, table);
    else if (!options.quiet)
        // PUT's bytes have standard output to themselves.
        std::fputs(table.c_str(), std::strcmp(options.write_file, "-") == 0 ? stderr : stdout);
    if (outputs.json && !write_whole(*outputs.json, statistics_json(run_seconds))) written = false;
    return written;
}

// The profile's files; false when one could not be written.
bool write_profile(const simulate_options& options, const run_profile& profile) {
    bool written = true;
    if (outputs.profile && !write_whole(*outputs.profile, profile_report_text(profile, options.profile.json)))
        written = false;
    if (outputs.folded && !write_whole(*outputs.folded, profile_folded_text(profile))) written = false;
    if (outputs.flame && !write_whole(*outputs.flame, profile_flame_svg(profile))) written = false;
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    set_host_float_mode();
    cordic_init();
    simulate_options options = parse_command_line(argc, argv);
    const std::optional<timing_model> timing = read_timing(options.timing_file);
    const timing_model* model = timing ? &*timing : nullptr;
    if (options.profile.any() && !engine_serves_profile(options.engine)) {
        // Said only to whoever asked for that engine.
        if (options.engine_chosen)
            std::fprintf(stderr, "simulate: the %s engine cannot profile; the %s engine runs the program\n",
                         engine_name(options.engine), engine_name(engine_kind::block));
        options.engine = engine_kind::block;
    }
    pipeline_events_wanted = options.timing_file || options.stats_json;
    handle_signals(on_interrupt);
    if (!(fpx = open_input(options.execute_file))) usage();
    if (!(fpr = open_input(options.read_file))) usage();
    load_image(fpx);
    loaded = stamp_of(image_in_memory());
    if (looks_like_text(std::string_view(reinterpret_cast<const char*>(mem), image_length)))
        fail(std::string(options.execute_file) +
             " looks like assembly source, not a program image (assemble it first)");
    const std::optional<uint32_t> trace_from = set_up_debugging(options);
    std::vector<input_file> inputs = {input_named("execute_file", options.execute_file, fpx),
                                      input_named("read_file", options.read_file, fpr)};
    struct stat map_status;
    const std::string map = map_path(options.execute_file);
    if (options.uses_locations() && stat(map.c_str(), &map_status) == 0)
        inputs.push_back({"symbol map", map, map_status});
    struct stat timing_status;
    if (options.timing_file && stat(options.timing_file, &timing_status) == 0)
        inputs.push_back({"timing model", options.timing_file, timing_status});
    output_file::note_inputs(inputs);
    open_outputs(options);

    // Every output has passed the guard: now they are opened and truncated,
    // write_file last.
    if (options.trace_file) {
        FILE* out = stderr;
        if (outputs.trace) {
            try {
                out = fdopen(dup(outputs.trace->descriptor()), "w");
            } catch (const std::runtime_error& error) {
                fail(error.what());
            }
            if (!out)
                fail(std::string("cannot open trace ") + options.trace_file + ": " + std::strerror(errno));
        }
        start_trace(out, trace_from, options.trace_limit);
        signal_end_note = "; the trace may lack its last lines";
        trace_name = out == stderr ? "on standard error" : options.trace_file;
    }
    int write_fd;
    try {
        write_fd = outputs.write_file->descriptor();
    } catch (const std::runtime_error&) {
        usage();
    }
    attach_write_file(write_fd,
                      std::strcmp(options.write_file, "-") == 0 ? "standard output" : options.write_file);
    if (options.profile.any()) start_run_profile(options.execute_file, model);
    if (!options.step_command) run_shell_command = [](const char*) { return 0; };
    if (options.listing) list_code_at_stop = [] { print_listing_around(pc); };
    enable_interrupt_requests();
    const auto start = std::chrono::steady_clock::now();
    const run_end end = options.debug ? debug_run({options.engine, options.max_instructions,
                                                   [&options] { return restart_program(options); }})
                                      : run_in_console(options.engine, options.max_instructions);
    const std::chrono::duration<double> run_time = std::chrono::steady_clock::now() - start;
    int exit_status = end == run_end::output_failed || debug_output_failed() ? 1 : 0;
    if (end == run_end::ended && !write_statistics(options, run_time.count(), model)) exit_status = 1;
    // The profile's files after an abort too: the run so far.
    if (options.profile.any() && (end == run_end::ended || end == run_end::aborted) &&
        !write_profile(options, collected_profile(end == run_end::ended, model)))
        exit_status = 1;
    finish_simulation(exit_status);
}
