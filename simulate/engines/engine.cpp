// The choice of engine, the call that executes on it, and the reset of the
// whole machine.
#include "simulate/engines/engine.h"

#include <cstring>

#include "simulate/engines/block_cache.h"
#include "simulate/engines/profile_counts.h"
#include "simulate/engines/stop_requests.h"
#include "simulate/machine.h"

void (*instruction_observer)(uint32_t address, uint32_t word) = nullptr;

namespace {

struct engine_entry {
    engine_kind kind;
    const char* name;
    stop_reason (*run)(uint64_t& limit);
    bool serves_profile;  // it counts what profile_counts.h asks of an engine
};

// clang-format off
constexpr engine_entry engines[] = {
    {engine_kind::fast,      "fast",      run_blocks,    true},
    {engine_kind::reference, "reference", run_reference, true},
};
// clang-format on

constexpr engine_kind kinds[] = {engine_kind::fast, engine_kind::reference};
static_assert(std::size(kinds) == std::size(engines));

const engine_entry& entry(engine_kind engine) {
    for (const engine_entry& e : engines)
        if (e.kind == engine) return e;
    return engines[0];
}

}  // namespace

std::span<const engine_kind> all_engines() { return kinds; }

const char* engine_name(engine_kind engine) { return entry(engine).name; }

bool engine_serves_profile(engine_kind engine) { return entry(engine).serves_profile; }

std::optional<engine_kind> engine_named(const char* name) {
    for (const engine_entry& e : engines)
        if (std::strcmp(name, e.name) == 0) return e.kind;
    return std::nullopt;
}

stop_reason execute(engine_kind engine, uint64_t& limit) {
    // Without a limit nothing is counted down, so that the next call still
    // finds none.
    uint64_t unlimited = no_limit;
    uint64_t& left = limit == no_limit ? unlimited : limit;
    engine_running = 1;
    stop_reason why = instruction_observer ? run_observed(left) : entry(engine).run(left);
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
    stop_profile();
    pipeline_events_wanted = false;
    clear_stop_requests();
    clear_machine_state();
}
