// From the engines' counts to the profile's files.
#include "simulate/profiler/run_profile.h"

#include <cstdio>
#include <memory>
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

}  // namespace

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

std::string profile_report_text(const run_profile& profile, bool json) {
    return json ? profile_json(profile) : profile_report(profile);
}

std::string profile_folded_text(const run_profile& profile) { return folded_text(profile); }

std::string profile_flame_svg(const run_profile& profile) { return flame_graph_svg(profile); }
