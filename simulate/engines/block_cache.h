// The decoded code of the block and translating engines: blocks, straight
// runs of instructions from an entry address to the first branch, jump, GET
// or undefined function code (at most max_block_length, never past the last
// word of memory nor into a breakpoint), each word decoded once into the
// engine's label for it and its fields.
//
// A block counts its complete runs by the exit they left by; they reach
// op_count and fnct_count, the taken branches and load-use pairs, and while
// profiling the counts of its words (profile_counts.h), when the engine
// returns (fold_block_runs), when the block is dropped, and never later than
// the counters can be seen. Every word of a block is flagged decoded_word,
// so that a write to it drops the block.
//
// Nothing is decoded before it runs, and the tables are zero-filled static
// storage: a start-up touches none of it.
#pragma once

#include <array>
#include <cstdint>

#include "isa/formats.h"
#include "simulate/core/semantics.h"
#include "simulate/machine.h"

constexpr uint32_t max_block_length = 32;
// When either pool is full, every block is dropped and decoding starts over.
constexpr uint32_t max_blocks = 1 << 17;
constexpr uint32_t max_ops = 1 << 21;

// The format of each primary opcode, and whether each function code may
// raise a message, which stops the run right after it: an instruction that
// may go elsewhere or raise a message ends its block (isa/formats.h). So do
// the undefined codes, which always raise one.
constexpr std::array<format, opcode_count> opcode_formats = [] {
    std::array<format, opcode_count> formats{};
#define OPCODE(code, mnemonic, name, form, effect) formats[code] = format::form;
#include "isa/opcodes.def"
#undef OPCODE
    return formats;
}();

constexpr std::array<bool, function_count> function_may_raise = [] {
    std::array<bool, function_count> raises{};
    raises.fill(true);
#define FUNCTION(code, mnemonic, name, form, effect) raises[code] = may_raise_message(format::form);
#include "isa/functions.def"
#undef FUNCTION
    return raises;
}();

struct decoded_op {
    const void* code;  // the engine's label for it
    instruction_fields f;
};

struct block {
    uint32_t start;      // address of its first instruction
    uint8_t length;      // instructions
    bool stampable[2];   // clean[k] may be set for exit k (see clean)
    bool register_jump;  // it ends with JR: exit[1] is the last target seen
    uint8_t load_uses;   // LOADs in it whose next word, in it too, reads their destination
    uint32_t last_word;  // of its last instruction
    decoded_op* ops;     // its instructions, then a closing op unless the last one leaves by itself
    uint32_t exit[2];    // [0] start + length; [1] a branch's or JAL's target, JR's last target
    block* chain[2];     // the block at exit[k], once known
    uint64_t runs[2];    // complete runs by exit k not yet in the counters (a branch's [1]: taken)
    uint64_t clean[2];   // fetch_tag_changes when the fetch model last held the lines of all
                         // its sequential fetches and of exit k (JR: of the sequential ones);
                         // `unchained` while chain[k] is null, so that the hot path asks one
                         // question, not two
};

constexpr uint64_t unchained = UINT64_MAX;  // a count never reached

// The labels of the instantiation of the engine that runs the blocks.
struct engine_labels {
    const void* opcode[opcode_count];
    const void* function[function_count];
    const void* close;             // after a last instruction that does not leave by itself
    const void* close_after_load;  // the same after a LOAD: count_trailing_load, then close
    const void* close_checked;     // the same after GET or an undefined code: a message may be due
    const void* dead;              // the first op of a dropped block that a chain still leads to
    // JAL (linking a register) and JR while calls are tracked
    // (shadow_stack.h): they note the call or return, then go on as the
    // others; null in an instantiation of the engine that does not track.
    const void* tracked_call;
    const void* tracked_register_jump;
    // What an engine that keeps more of a block than its ops (translated
    // code, chains of its own) hears of: a block dropped (its runs since the
    // last fold still in runs[]), every block dropped.
    void (*dropped)(block* b) = nullptr;
    void (*all_dropped)() = nullptr;
};

// Blocks decoded with other labels are dropped (their runs counted).
void use_labels(const engine_labels& labels);
// The labels that the live blocks were decoded with.
const engine_labels* labels_in_use();

extern block* block_at[memory_words];  // the live block entered at each address, or null
// Grows whenever every block is dropped at once: a block pointer held across
// find_block is stale when it moved.
extern uint64_t block_generation;

// Decodes the block entered at `address` (within memory).
block* decode_block(uint32_t address);
// The block entered at `address`, decoded now if need be.
inline block* find_block(uint32_t address) {
    block* b = block_at[address];
    return b ? b : decode_block(address);
}

inline uint32_t last_address(const block* b) { return b->start + b->length - 1u; }
// The word an op was decoded from.
uint32_t word_of(const decoded_op* o);
// A block's place in the pool, 0 to max_blocks - 1, for what an engine keeps beside it.
uint32_t block_number(const block* b);
block* numbered_block(uint32_t number);

// pc, dpc and inst after a complete run of `b` that went on to `next`, which
// the fetch model turned into `at`.
inline void note_exit(const block* b, uint32_t next, uint32_t at) {
    pc = static_cast<int32_t>(at);
    dpc = static_cast<int32_t>(next - last_address(b));
    inst = word_of(b->ops + b->length - 1);
}

// Whether the fetch look-ups of a run that leaves by exit k for `next` all
// hit once they have been made: no line of its sequential fetches is
// `next`'s, and next lies in memory. Only then may that exit be chained.
bool may_chain(const block* b, int k, uint32_t next);

// The fetch model's look-ups of a block's run that leaves by exit k for
// `next` (exit[k], or JR's target): those of its sequential fetches, unless
// clean says they all hit, then that of `next`. Returns the pc.
uint32_t block_fetches(block* b, int k, uint32_t next);
// Counts and looks up the first n instructions of a block directly (a run
// that left early, after a STORE to a flagged word). Returns the pc.
uint32_t partial_run(const block* b, uint32_t n);

// A complete run of a block that ends with a LOAD (cut short before the
// next word): whether that word reads the LOAD's destination.
void count_trailing_load(const block* b);

// Adds the complete runs of every block to the counters.
void fold_block_runs();

// Every block goes; `count` says whether their runs are counted first.
void drop_all_blocks(bool count);
