// The reference engine: the table loop, one instruction at a time, exactly
// as the machine is defined. The block engine must agree with it. The
// observed run is the same loop with the observers called after every
// instruction.
#include <array>

#include "isa/codes.h"
#include "simulate/core/semantics.h"
#include "simulate/core/statistics.h"
#include "simulate/engines/call_stack.h"
#include "simulate/engines/engine.h"
#include "simulate/engines/stop_requests.h"
#include "simulate/machine.h"

namespace {

// JAL and JR, their call or return noted: the table loop's handlers while
// calls are tracked. Inside a handler pc is the instruction's own address.
void tracked_jal() {
    jal();
    if (rt(inst) != 0) note_call(static_cast<uint32_t>(pc));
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
template <bool tracked>
[[gnu::always_inline]] inline int32_t table_step(uint32_t address) {
    inst = mem[address];
    dpc = 1;
    ++op_count[op(inst)];
    (tracked ? tracked_behavior : op_behavior)[op(inst)]();
    const int32_t step = dpc;
    pc = static_cast<int32_t>(fetch_next(address, address + static_cast<uint32_t>(step)));
    return step;
}

// `checked`: the limit and the stop requests are looked for before every
// instruction; without them the loop asks only what the machine itself does
// (an interrupt sets status), and for an interrupt that a message stop left
// pending. `tracked`: every call and return is noted (call_stack.h).
template <bool checked, bool tracked>
stop_reason run_table(uint64_t& limit) {
    if constexpr (!checked)
        if (stop_requested)
            if (std::optional<stop_reason> stop = stop_before_instruction(limit, true)) return *stop;
    for (bool first = true;; first = false) {
        if constexpr (checked)
            if (std::optional<stop_reason> stop = stop_before_instruction(limit, first)) return *stop;
        const uint32_t address = static_cast<uint32_t>(pc);  // no handler writes pc
        const int32_t step = table_step<tracked>(address);
        if constexpr (checked) --limit;
        if (status) return stop_reason::message;
        if (step == 0) return stop_reason::ended;
    }
}

}  // namespace

void step_instruction() {
    const uint32_t address = static_cast<uint32_t>(pc);
    calls_tracked() ? table_step<true>(address) : table_step<false>(address);
}

stop_reason run_reference(uint64_t& limit) {
    const bool checked = limit != no_limit || stop_requests_active();
    if (calls_tracked()) return checked ? run_table<true, true>(limit) : run_table<false, true>(limit);
    return checked ? run_table<true, false>(limit) : run_table<false, false>(limit);
}

stop_reason run_observed(uint64_t& limit) {
    for (bool first = true;; first = false) {
        if (std::optional<stop_reason> stop = stop_before_instruction(limit, first)) return *stop;
        const uint32_t address = static_cast<uint32_t>(pc);
        const uint32_t word = mem[address];
        const uint32_t data_address = semantics::data_address(decode_fields(word));
        calls_tracked() ? table_step<true>(address) : table_step<false>(address);
        --limit;
        notify_observers({address, word, data_address});
        if (status) return stop_reason::message;
        if (dpc == 0) return stop_reason::ended;
    }
}
