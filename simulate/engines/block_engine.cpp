// The block engine: the blocks of block_cache.h, direct-threaded. Each op
// holds the address of its label in run_blocks, so that an instruction costs
// its semantics and one indirect jump; the loop state (the op, the block)
// stays in host registers, and pc, dpc and inst are written only when the
// engine leaves the hot path.
//
// At a block's exit its run is counted once, and the fetch model's look-ups
// of the whole run are skipped while the epoch (core/epoch.h) says that they
// would all hit; the next block is found through the exit's chain. Everything that
// is rare leaves the hot path for `enter`, which single-steps with the table
// loop whenever stepping, a stop request or the limit asks for exactness at
// one instruction.
#include "simulate/core/epoch.h"
#include "simulate/core/semantics.h"
#include "simulate/core/statistics.h"
#include "simulate/engines/block_cache.h"
#include "simulate/engines/engine.h"
#include "simulate/engines/profile_counts.h"
#include "simulate/engines/shadow_stack.h"
#include "simulate/engines/stop_requests.h"

namespace {

// `limited`: the limit is counted down at every block exit, and the blocks
// run whole only while it allows. `profiled`: every complete run is noted in
// the profile's call contexts, and every LOAD that misses (profile_counts.h). The stop requests cost the hot
// path nothing: a block ends before a breakpoint and is never chained to one, a STORE to a watched word
// leaves its block, and an interrupt request makes every exit leave the hot path; each then stops at `enter`.
// `tracked`: JAL and JR note their calls and returns (shadow_stack.h); the
// profiled instantiation can too. The others have no code for it at all:
// the labels' code is dead where their addresses are not taken, so that a
// run without the debug console pays nothing for them, not even in the
// registers the compiler gives the hot path.
// flatten: every instruction's semantics, the floating-point unit's
// arithmetic with them, is inlined here, whatever the inliner's growth
// limits make of a program that grows around the engine.
template <bool limited, bool profiled, bool tracked>
[[gnu::flatten]] stop_reason run_blocks_with(uint64_t& limit_left) {
    static engine_labels labels;
    if (!labels.close) {
        // Every opcode but CALC has a label of its name (CALC words get their
        // function code's), every function code one of its mnemonic, a shift
        // group one for its eight codes.
#define LABEL_calc(code, name)
#define LABEL_immediate(code, name) labels.opcode[code] = &&op_##name;
#define LABEL_load LABEL_immediate
#define LABEL_store LABEL_immediate
#define LABEL_constant_branch LABEL_immediate
#define LABEL_register_branch LABEL_immediate
#define LABEL_jump_link LABEL_immediate
#define LABEL_jump_register LABEL_immediate
#define OPCODE(code, mnemonic, name, form, effect) LABEL_##form(code, name)
#include "isa/opcodes.def"
#undef OPCODE
#undef LABEL_calc
#undef LABEL_immediate
#undef LABEL_load
#undef LABEL_store
#undef LABEL_constant_branch
#undef LABEL_register_branch
#undef LABEL_jump_link
#undef LABEL_jump_register
        for (const void*& code : labels.function) code = &&fn_undefined;
#define FUNCTION(code, mnemonic, name, form, effect) labels.function[code] = &&fn_##mnemonic;
#define SHIFT_GROUP(code, mnemonic, name, effect) \
    for (unsigned k = 0; k < 8; ++k) labels.function[code + k] = &&fn_##mnemonic;
#include "isa/functions.def"
#undef SHIFT_GROUP
#undef FUNCTION
        if constexpr (tracked || profiled) {
            labels.tracked_call = &&tracked_call;
            labels.tracked_register_jump = &&tracked_register_jump;
        }
        labels.close_checked = &&close_checked;
        labels.dead = &&dead;
        labels.close = &&close;
        labels.close_after_load = &&close_after_load;
    }
    use_labels(labels);

    uint64_t limit = limit_left;  // in a host register, not behind a reference
    bool first = true;            // nothing has run yet in this call
    bool ran = false;             // a block ran: its runs are to be counted
    block* b = nullptr;           // the block running
    block* last = nullptr;        // the block before it, when entered through a chain
    const decoded_op* o = nullptr;
    block* next_block;
    uint32_t target;  // JR's
    int k;            // the exit taken
    uint32_t next;    // and where it leads
    stop_reason why;

#define DISPATCH() goto * o->code
#define NEXT()      \
    do {            \
        ++o;        \
        DISPATCH(); \
    } while (0)

// A complete run of b, by exit K.
#define RAN(K)                                                                        \
    do {                                                                              \
        ++b->runs[K];                                                                 \
        if constexpr (limited) limit -= b->length;                                    \
        if constexpr (profiled) note_instructions(b->start, b->length, b->last_word); \
    } while (0)

// A complete run of b leaves by exit K. The hot path: its fetch look-ups
// all known to hit, its successor chained.
#define EXIT(K)                                            \
    do {                                                   \
        RAN(K);                                            \
        next_block = b->chain[K];                          \
        if (b->clean[K] != current_epoch()) [[unlikely]] { \
            k = K;                                         \
            next = b->exit[K];                             \
            goto exit_slowly;                              \
        }                                                  \
        if constexpr (limited) {                           \
            if (limit < max_block_length) {                \
                note_exit(b, b->exit[K], b->exit[K]);      \
                goto enter;                                \
            }                                              \
        }                                                  \
        last = b;                                          \
        b = next_block;                                    \
        o = b->ops;                                        \
        DISPATCH();                                        \
    } while (0)

enter:
    // pc, dpc and inst are those of the last instruction executed. An
    // interrupt request sends every block exit here (statistics.h).
    if (limited || stop_requested || (!first && breakpoint_at(static_cast<uint32_t>(pc)))) {
        if (std::optional<stop_reason> stop = stop_before_instruction(limit, first)) {
            why = *stop;
            goto leave;
        }
    }
    if (status) goto single_step;
    b = find_block(static_cast<uint32_t>(pc));
    if constexpr (limited)
        if (b->length > limit) goto single_step;
    first = false;
    ran = true;
    o = b->ops;
    DISPATCH();

single_step:
    step_instruction();
    first = false;
    if constexpr (limited) --limit;
after_instruction:
    // What the machine itself stops for after an instruction.
    if (status) {
        why = stop_reason::message;
        goto leave;
    }
    if (dpc == 0) {
        why = stop_reason::ended;
        goto leave;
    }
    goto enter;

    // clang-format off
    // The instructions, by format: a STORE that wrote a flagged word leaves
    // the block after it, a branch leaves by exit 1 when taken and by exit 0
    // otherwise, JAL by exit 1, JR wherever it goes.
#define BODY_calc(name)
#define BODY_immediate(name) \
    op_##name : semantics::name(o->f); NEXT();
#define BODY_load(name)                                                                      \
    op_##name : if constexpr (profiled) {                                                    \
        const int64_t misses = lcache_count;                                                 \
        semantics::name(o->f);                                                               \
        if (lcache_count != misses) note_load_miss(b->start + static_cast<uint32_t>(o - b->ops)); \
    } else {                                                                                 \
        semantics::name(o->f);                                                               \
    }                                                                                        \
    NEXT();
#define BODY_store(name) \
    op_##name : if (semantics::name(o->f)) [[unlikely]] goto left_after_store; NEXT();
#define BODY_constant_branch(name) \
    op_##name : if (semantics::name(o->f)) EXIT(1); EXIT(0);
#define BODY_register_branch BODY_constant_branch
#define BODY_jump_link(name) \
    op_##name : semantics::name(o->f, last_address(b)); EXIT(1);
#define BODY_jump_register(name) \
    op_##name : target = semantics::name(o->f); goto jumped;
#define OPCODE(code, mnemonic, name, form, effect) BODY_##form(name)
#include "isa/opcodes.def"
#undef OPCODE
#undef BODY_calc
#undef BODY_immediate
#undef BODY_load
#undef BODY_store
#undef BODY_constant_branch
#undef BODY_register_branch
#undef BODY_jump_link
#undef BODY_jump_register

#define FUNCTION(code, mnemonic, name, form, effect) \
    fn_##mnemonic : semantics::name(o->f); NEXT();
#define SHIFT_GROUP(code, mnemonic, name, effect) FUNCTION(code, mnemonic, name, shift, effect)
#include "isa/functions.def"
#undef SHIFT_GROUP
#undef FUNCTION
fn_undefined: semantics::fnct_error(o->f); NEXT();

    // While calls are tracked: a JAL pushes a frame, a JR may return (dead
    // code where the engine does not track).
[[maybe_unused]] tracked_call:
    semantics::jal(o->f, last_address(b));
    note_call(last_address(b));
    EXIT(1);
[[maybe_unused]] tracked_register_jump:
    target = semantics::jr(o->f);
    note_register_jump(o->f.rs, target);
    goto jumped;

close:    EXIT(0);
close_after_load: count_trailing_load(b); EXIT(0);
    // clang-format on

close_checked:
    if (!status) EXIT(0);
    RAN(0);
    k = 0;
    next = b->exit[0];
    goto exit_slowly;

jumped:
    RAN(1);
    next_block = b->chain[1];
    if (target != b->exit[1] || !next_block || b->clean[1] != current_epoch() ||
        fcache_tbl[cache_line(target)] != target) [[unlikely]] {
        k = 1;
        next = target;
        goto exit_slowly;
    }
    if constexpr (limited) {
        if (limit < max_block_length) {
            note_exit(b, target, target);
            goto enter;
        }
    }
    last = b;
    b = next_block;
    o = b->ops;
    DISPATCH();

exit_slowly : {
    // A complete run of b left by exit k for next: its fetch look-ups, then
    // the block at next, chained for the next time.
    const uint32_t at = block_fetches(b, k, next);
    note_exit(b, next, at);
    if (!status && dpc != 0) {
        const uint64_t generation = block_generation;
        block* found = find_block(at);
        if (block_generation != generation) goto after_instruction;  // b is gone
        // A breakpoint is found at `enter`: no chain leads past it.
        if (at == next && !breakpoint_at(at)) {
            b->exit[k] = next;  // JR's last target; the others stay as they are
            b->chain[k] = found;
        }
    }
    if (!b->chain[k]) b->clean[k] = unchained;
    goto after_instruction;
}

left_after_store : {
    // The STORE wrote a flagged word: b may be gone, and the words after the
    // store may have changed. What ran of b is counted here, not as a run.
    const uint32_t n = static_cast<uint32_t>(o - b->ops) + 1;
    if constexpr (limited) limit -= n;
    pc = static_cast<int32_t>(partial_run(b, n));
    dpc = 1;
    inst = word_of(o);
    goto after_instruction;
}

dead:
    // A chain led to a block that was dropped: the chain goes, and the block
    // at that address is found afresh.
    for (int exit = 0; exit < 2; ++exit) {
        if (last->chain[exit] != b) continue;
        last->chain[exit] = nullptr;
        last->clean[exit] = unchained;
    }
    note_exit(last, b->start, b->start);
    goto enter;

leave:
    limit_left = limit;
    if (ran) fold_block_runs();
    return why;
#undef EXIT
#undef RAN
#undef NEXT
#undef DISPATCH
}

}  // namespace

stop_reason run_blocks(uint64_t& limit) {
    const bool limited = limit != no_limit;
    if (profiled_words)
        return limited ? run_blocks_with<true, true, true>(limit) : run_blocks_with<false, true, true>(limit);
    if (calls_tracked())
        return limited ? run_blocks_with<true, false, true>(limit)
                       : run_blocks_with<false, false, true>(limit);
    return limited ? run_blocks_with<true, false, false>(limit) : run_blocks_with<false, false, false>(limit);
}
