// From the engines' counts to the profile's files.
#include "simulate/profiler/run_profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "disasm/listing.h"
#include "profile/flame_graph.h"
#include "profile/folded_stacks.h"
#include "profile/image_functions.h"
#include "profile/profile_json.h"
#include "profile/profile_report.h"
#include "simulate/core/statistics.h"
#include "simulate/debugger/image_symbols.h"
#include "simulate/engines/profile_counts.h"
#include "simulate/machine.h"

namespace {

std::string image_name_seen;
image_stamp image_seen;
std::vector<profile_function> functions_seen;

struct named_output {
    const char* option;
    const char* name;
};

std::vector<named_output> outputs_of(const profile_outputs& outputs) {
    std::vector<named_output> named;
    if (outputs.report) named.push_back({"--profile", outputs.report});
    if (outputs.folded) named.push_back({"--profile-folded", outputs.folded});
    if (outputs.flame) named.push_back({"--flame", outputs.flame});
    return named;
}

[[noreturn]] void refuse(const std::string& message) {
    std::fprintf(stderr, "simulate: %s\n", message.c_str());
    std::exit(1);
}

}  // namespace

void check_profile_outputs(const profile_outputs& outputs, const std::vector<input_file>& inputs,
                           const char* write_file) {
    const std::vector<named_output> named = outputs_of(outputs);
    for (size_t i = 0; i < named.size(); ++i) {
        const std::string name = named[i].name;
        struct stat status;
        const bool exists = stat(name.c_str(), &status) == 0;
        for (const input_file& input : inputs)
            if (exists && S_ISREG(status.st_mode) && status.st_dev == input.status.st_dev &&
                status.st_ino == input.status.st_ino)
                refuse(std::string(named[i].option) + " " + name + " is the " + input.role + " " +
                       input.name);
        if (name == write_file) refuse(std::string(named[i].option) + " " + name + " is the write_file");
        for (size_t j = 0; j < i; ++j)
            if (name == named[j].name)
                refuse(std::string(named[j].option) + " and " + named[i].option + " name the same file " +
                       name);
        const size_t slash = name.rfind('/');
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : name.substr(0, slash);
        if (!exists && access(folder.c_str(), W_OK) != 0)
            refuse("cannot write " + name + ": " + folder + " is no folder that can be written");
    }
}

void start_run_profile(const char* image_name, const timing_model* model) {
    const std::string_view image(reinterpret_cast<const char*>(mem), image_length);
    image_name_seen = image_name;
    image_seen = stamp_of(image);
    functions_seen = image_functions(code_words(image), image_symbols());
    std::vector<uint32_t> starts;
    for (const profile_function& f : functions_seen) starts.push_back(f.start);
    if (model) {
        const auto weights = instruction_weights(*model);
        start_profile(std::move(starts), weights);
    } else {
        start_profile(std::move(starts));
    }
}

run_profile collected_profile(bool ended, const timing_model* model) {
    settle_profile();
    run_profile p;
    p.image_name = image_name_seen;
    p.image = image_seen;
    p.ended = ended;
    for (int64_t count : op_count) p.total += static_cast<uint64_t>(count);
    p.ferr = static_cast<uint64_t>(fcache_count);
    p.pferr = static_cast<uint64_t>(pfcache_count);
    p.lerr = static_cast<uint64_t>(lcache_count);
    p.functions = functions_seen;
    for (uint32_t address = 0; address < memory_words; ++address) {
        const word_counts& c = profiled_words[address];
        if (!c.executions && !c.ferr && !c.lerr) continue;
        const uint64_t cycles =
            model ? word_cycles(*model, c.weighted, c.taken, c.load_uses, c.ferr, c.pferr, c.lerr) : 0;
        p.words.push_back({address, c.executions, c.ferr, c.pferr, c.lerr, cycles});
        p.cycles += cycles;
    }
    if (model) p.clock_mhz = model->clock_mhz;
    for (const call_context& c : call_contexts())
        p.contexts.push_back(
            {c.parent, c.function == no_function ? no_profile_function : c.function, c.instructions});
    p.calls = function_calls();
    p.calls_not_followed = calls_not_followed();
    return p;
}

bool write_profile_files(const profile_outputs& outputs, const run_profile& profile,
                         const std::vector<input_file>& inputs) {
    bool written = true;
    for (const named_output& output : outputs_of(outputs)) {
        const std::string option = output.option;
        try {
            output_file file(output.name, inputs);
            file.write(option == "--flame"            ? flame_graph_svg(profile)
                       : option == "--profile-folded" ? folded_text(profile)
                       : outputs.json                 ? profile_json(profile)
                                                      : profile_report(profile));
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "simulate: %s\n", e.what());
            written = false;
        }
    }
    return written;
}
