// What a run counts beyond the statistics table, and what every engine that
// serves a profile must tell it.
//
// While profiling (simulate --profile, --profile-folded, --flame), each word
// of memory has its counts: executions, the cycles of a timing model's
// weights, conditional branches taken, LOADs whose result the next word
// reads, and the FERR, PFERR and LERR events it caused (the fetch misses of
// looking it up, the misses of its LOAD). Their sums are the table's. The
// instructions executed are also counted by call context: the functions of
// the shadow call stack (call_stack.h) and the function of the word, one
// context each, as a tree.
//
// An engine serves a profile when it
//  - counts the words of its runs into profiled_words (the block cache's
//    count_runs and partial_run do, the table loop's count_table_instruction
//    too), with their taken branches and load-use pairs;
//  - calls note_instructions for every straight run of instructions it
//    completes, in the order it executes them;
//  - calls note_load_miss with the address of a LOAD that missed.
// FERR and PFERR reach the words through the fetch model itself
// (fetch_miss_hook).
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "isa/codes.h"
#include "isa/encoding.h"
#include "isa/register_reads.h"
#include "simulate/core/statistics.h"
#include "simulate/machine.h"

struct word_counts {
    uint64_t executions;
    uint64_t weighted;   // executions times the weight of the word executed
    uint64_t taken;      // a conditional branch's runs that went to its target
    uint64_t load_uses;  // a LOAD's runs whose next word read its destination
    uint64_t ferr, pferr, lerr;
    uint64_t unused;  // to 64 bytes: a word's counts are found with a shift
};
static_assert(sizeof(word_counts) == 64);

// memory_words entries while profiling, else null.
extern word_counts* profiled_words;

// The weights of word_counts::weighted, by opcode and by CALC function code.
extern uint32_t opcode_weight[opcode_count];
extern uint32_t function_weight[function_count];
inline uint32_t weight_of(uint32_t word) {
    return op(word) == opcode::CALC ? function_weight[fnct(word)] : opcode_weight[op(word)];
}

// Set when the table loop is to count taken branches and load-use pairs
// without a profile (the block and translating engines count them always).
extern bool pipeline_events_wanted;

// A call context: the function of the words it counts, below the context of
// the call it is in. Context 0 is the root, of no function; the contexts of
// the outermost level are its children.
struct call_context {
    uint32_t parent;
    uint32_t function;    // an index into the function starts, or no_function
    uint32_t first, end;  // the function's words (none for no_function)
    uint32_t depth;       // 0 for the root
    uint64_t instructions;
    uint64_t calls;                      // that entered it from its parent's function
    uint32_t first_child, next_sibling;  // 0: none
};
constexpr uint32_t no_function = UINT32_MAX;

// Starts profiling: every count zero, the words of memory divided into
// functions at `function_starts` (ascending, the first 0), the weights of
// `weights` (by opcode, then by function code; none: all 0).
void start_profile(std::vector<uint32_t> function_starts, std::span<const uint32_t> weights = {});
// Ends profiling and frees the counts (reset_machine does too).
void stop_profile();

// The results, valid until the next start_profile. The call contexts, and
// the calls between functions: (caller, callee) to the calls made.
const std::vector<call_context>& call_contexts();
const std::map<std::pair<uint32_t, uint32_t>, uint64_t>& function_calls();
// Calls not followed: nested deeper than the shadow stack goes.
uint64_t calls_not_followed();
// Adds what is pending to its context: call before reading the results.
void settle_profile();

void note_load_miss(uint32_t address);

// The words of a block's runs, for count_runs: `runs` executions of `word`
// at `address`.
inline void count_word_runs(uint32_t address, uint32_t word, uint64_t runs) {
    word_counts& counts = profiled_words[address];
    counts.executions += runs;
    counts.weighted += runs * weight_of(word);
}

namespace profile_detail {
// The current context's function spans [context_first, context_end),
// context_span words; the instructions of the current context not yet added
// to it.
extern uint32_t context_first, context_end, context_span;
extern uint64_t pending_instructions;
[[gnu::noinline]] void note_instructions_slowly(uint32_t first, uint32_t count, uint32_t last_word);
// The opcodes whose instructions count_table_instruction looks at closer
// (count_table_event): the conditional branches, LOAD, JAL and JR.
extern const bool looked_at[opcode_count];
// Whether the words are weighed (a timing model gave weights).
extern bool weighed;
[[gnu::noinline]] void count_table_event(uint32_t address, uint32_t word, int32_t step, bool load_missed);
}  // namespace profile_detail

// While profiling: the instructions [first, first + count) of a straight
// run have executed, the last of them `last_word`, in the order of the run.
inline void note_instructions(uint32_t first, uint32_t count, uint32_t last_word) {
    using namespace profile_detail;
    if (first >= context_first && first + count <= context_end && op(last_word) < opcode::JAL) [[likely]] {
        pending_instructions += count;
        return;
    }
    note_instructions_slowly(first, count, last_word);
}

// The table loop's instruction `word` at `address` has executed, leaving
// dpc at `step` (its fetch look-up not yet made); `load_missed` when it was
// a LOAD that missed. `profiled`: profiled_words is not null.
template <bool profiled>
[[gnu::always_inline]] inline void count_table_instruction(uint32_t address, uint32_t word, int32_t step,
                                                           bool load_missed) {
    using namespace profile_detail;
    if (!profiled) {
        if (looked_at[op(word)]) count_table_event(address, word, step, load_missed);
        return;
    }
    if (looked_at[op(word)] && op(word) != opcode::LOAD) [[unlikely]] {
        count_table_event(address, word, step, load_missed);
        return;
    }
    word_counts& counts = profiled_words[address];
    ++counts.executions;
    if (weighed) counts.weighted += weight_of(word);
    if (op(word) == opcode::LOAD) {
        const bool used = reads_register(mem[(address + 1) & address_mask], rt(word));
        load_use_count += used;
        counts.load_uses += used;
        counts.lerr += load_missed;
    }
    if (address - context_first < context_span) [[likely]]
        ++pending_instructions;
    else
        note_instructions_slowly(address, 1, word);
}
