// The reference engine: the table loop, one instruction at a time, exactly
// as the machine is defined. The block engine must agree with it. The
// observed run is the same loop with the observers called after every
// instruction.
#include <array>

#include "isa/codes.h"
#include "simulate/core/semantics.h"
#include "simulate/core/statistics.h"
#include "simulate/engines/engine.h"
#include "simulate/engines/profile_counts.h"
#include "simulate/engines/shadow_stack.h"
#include "simulate/engines/stop_requests.h"
#include "simulate/machine.h"

namespace {

// What the table loop counts beyond the statistics: nothing, the taken
// branches and load-use pairs, or those and the profile's counts
// (profile_counts.h).
enum class counting { table, events, profile };

// JAL and JR, their call or return noted: the table loop's handlers while
// calls are tracked (shadow_stack.h). Inside a handler pc is the
// instruction's own address.
void tracked_jal() {
    jal();
    if (is_call(inst)) note_call(static_cast<uint32_t>(pc));
}
void tracked_jr() {
    jr();
    note_register_jump(rs(inst), static_cast<uint32_t>(pc + dpc));
}

const std::array<handler, opcode_count> tracked_behavior = [] {
    std::array<handler, opcode_count> table{};
#define OPCODE(code, mnemonic, name, form, effect) table[code] = name;
#include "isa/opcodes.def"
#undef OPCODE
    table[opcode::JAL] = tracked_jal;
    table[opcode::JR] = tracked_jr;
    return table;
}();

// Fetch, count, dispatch, advance, fetch model. Returns dpc, which the fetch
// model leaves as it is: the loop need not read it again.
template <counting counted, bool tracked>
[[gnu::always_inline]] inline int32_t table_step() {
    const uint32_t address = static_cast<uint32_t>(pc);  // no handler writes pc
    inst = mem[address];
    dpc = 1;
    ++op_count[op(inst)];
    [[maybe_unused]] const int64_t load_misses = lcache_count;
    (tracked ? tracked_behavior : op_behavior)[op(inst)]();
    const int32_t step = dpc;
    if constexpr (counted != counting::table)
        count_table_instruction<counted == counting::profile>(address, inst, step,
                                                              lcache_count != load_misses);
    pc = static_cast<int32_t>(fetch_next(address, address + static_cast<uint32_t>(step)));
    return step;
}

// `checked`: the limit and the stop requests are looked for before every
// instruction; without them the loop asks only what the machine itself does
// (an interrupt sets status), and for an interrupt that a message stop left
// pending. `tracked`: calls and returns are noted.
template <bool checked, counting counted, bool tracked>
stop_reason run_table(uint64_t& limit) {
    if constexpr (!checked)
        if (stop_requested)
            if (std::optional<stop_reason> stop = stop_before_instruction(limit, true)) return *stop;
    for (bool first = true;; first = false) {
        if constexpr (checked)
            if (std::optional<stop_reason> stop = stop_before_instruction(limit, first)) return *stop;
        const int32_t step = table_step<counted, tracked>();
        if constexpr (checked) --limit;
        if (status) return stop_reason::message;
        if (step == 0) return stop_reason::ended;
    }
}

template <counting counted, bool tracked>
stop_reason run_counting(uint64_t& limit) {
    return limit != no_limit || stop_requests_active() ? run_table<true, counted, tracked>(limit)
                                                       : run_table<false, counted, tracked>(limit);
}

template <bool tracked>
stop_reason run_tracked_or_not(uint64_t& limit) {
    if (profiled_words) return run_counting<counting::profile, tracked>(limit);
    if (pipeline_events_wanted) return run_counting<counting::events, tracked>(limit);
    return run_counting<counting::table, tracked>(limit);
}

}  // namespace

void step_instruction() {
    if (profiled_words)
        calls_tracked() ? table_step<counting::profile, true>() : table_step<counting::profile, false>();
    else
        calls_tracked() ? table_step<counting::events, true>() : table_step<counting::events, false>();
}

stop_reason run_reference(uint64_t& limit) {
    return calls_tracked() ? run_tracked_or_not<true>(limit) : run_tracked_or_not<false>(limit);
}

stop_reason run_observed(uint64_t& limit) {
    for (bool first = true;; first = false) {
        if (std::optional<stop_reason> stop = stop_before_instruction(limit, first)) return *stop;
        const uint32_t address = static_cast<uint32_t>(pc);
        const uint32_t word = mem[address];
        const uint32_t data_address = semantics::data_address(decode_fields(word));
        step_instruction();
        --limit;
        notify_observers({address, word, data_address});
        if (status) return stop_reason::message;
        if (dpc == 0) return stop_reason::ended;
    }
}
