// The choice of engine, the call that executes on it, and the reset of the
// whole machine.
#include "simulate/engines/engine.h"

#include <array>
#include <cstring>
#include <string>

#include "simulate/engines/block_cache.h"
#include "simulate/engines/profile_counts.h"
#include "simulate/engines/shadow_stack.h"
#include "simulate/engines/stop_requests.h"
#include "simulate/machine.h"

namespace {

struct engine_entry {
    engine_kind kind;
    const char* name;
    const char* old_name;
    stop_reason (*run)(uint64_t& limit);
    bool tracks_calls;    // keeps the shadow stack itself (shadow_stack.h); else the table loop does
    bool serves_profile;  // it counts what profile_counts.h asks of an engine
};

// The default first. SIMULATE_JIT: the build has the translating engine.
// clang-format off
constexpr engine_entry engines[] = {
#if SIMULATE_JIT
    {engine_kind::jit,       "jit",       nullptr, run_translated, true, true},
#endif
    {engine_kind::block,     "block",     "fast",  run_blocks,     true, true},
    {engine_kind::reference, "reference", nullptr, run_reference,  true, true},
};
// clang-format on

instruction_observer observers[4];
size_t observer_count;

constexpr std::array<engine_kind, std::size(engines)> kinds = [] {
    std::array<engine_kind, std::size(engines)> list{};
    for (size_t i = 0; i < list.size(); ++i) list[i] = engines[i].kind;
    return list;
}();

const engine_entry& entry(engine_kind engine) {
    for (const engine_entry& e : engines)
        if (e.kind == engine) return e;
    return engines[0];
}

}  // namespace

std::span<const engine_kind> all_engines() { return kinds; }

void observe_instructions(instruction_observer observer) {
    for (size_t i = 0; i < observer_count; ++i)
        if (observers[i] == observer) return;
    if (observer_count < std::size(observers)) observers[observer_count++] = observer;
}

void stop_observing(instruction_observer observer) {
    size_t kept = 0;
    for (size_t i = 0; i < observer_count; ++i)
        if (observers[i] != observer) observers[kept++] = observers[i];
    observer_count = kept;
}

bool instructions_observed() { return observer_count != 0; }

void notify_observers(const executed_instruction& executed) {
    for (size_t i = 0; i < observer_count; ++i) observers[i](executed);
}

const char* engine_name(engine_kind engine) { return entry(engine).name; }

bool engine_serves_profile(engine_kind engine) { return entry(engine).serves_profile; }

std::optional<engine_kind> engine_named(const char* name) {
    for (const engine_entry& e : engines)
        if (std::strcmp(name, e.name) == 0 || (e.old_name && std::strcmp(name, e.old_name) == 0))
            return e.kind;
    return std::nullopt;
}

const char* engine_names() {
    static const std::string names = [] {
        std::string text;
        for (size_t i = 0; i < std::size(engines); ++i)
            text += (i == 0                        ? ""
                     : i + 1 == std::size(engines) ? " or "
                                                   : ", ") +
                    std::string(engines[i].name);
        return text;
    }();
    return names.c_str();
}

stop_reason execute(engine_kind engine, uint64_t& limit) {
    // Without a limit nothing is counted down, so that the next call still
    // finds none.
    uint64_t unlimited = no_limit;
    uint64_t& left = limit == no_limit ? unlimited : limit;
    engine_running = 1;
    const engine_entry& chosen = entry(engine);
    stop_reason why = instructions_observed()                   ? run_observed(left)
                      : calls_tracked() && !chosen.tracks_calls ? run_reference(left)
                                                                : chosen.run(left);
    engine_running = 0;
    if (why == stop_reason::message && status == interrupt_status) {
        // The request's own status, not a message of the program.
        status = nullptr;
        why = stop_before_instruction(left, true).value_or(stop_reason::interrupt);
    }
    return why;
}

void reset_machine() {
    drop_all_blocks(false);
    track_calls(false);
    clear_call_stack();
    stop_profile();
    pipeline_events_wanted = false;
    clear_stop_requests();
    clear_machine_state();
}
