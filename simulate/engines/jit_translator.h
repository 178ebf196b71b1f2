// The translator of the translating engine: a block of block_cache.h turned
// into x86-64 code that does what the block engine does with it, in host
// registers and without dispatch. The simple integer instructions become a
// few host instructions each (ADDI, the integer CALC codes, LOAD with its
// data-cache look-up, STORE, the integer branches, JAL, JR); every other one
// is a call of its semantics (core/semantics.h), the one definition.
//
// Guest registers are kept in host registers within a block and written
// back before every exit and every call. A complete run adds one to the
// block's runs by the exit it takes (the block cache counts them) and leaves
// by that exit: a jump through exit_code[k], which holds the code of the
// block chained there or
// the exit's stub, which returns to the engine. A STORE to a flagged word
// returns after the store; so does every exit while the limit runs out, in
// code translated for a limit.
//
// Every address the code uses is one of the machine's arrays, this file's
// tables or the block's own fields: all within 2 GiB of reg, whose address a
// host register holds, so that each is one displacement from it.
#pragma once

#include <cstdint>

#include "simulate/engines/block_cache.h"

// What the translating engine keeps beside each block of the pool.
struct translation {
    const void* code;          // the entry, or null until translated
    const void* exit_code[2];  // where exit k goes: the code of a block chained there, or exit_stub[k]
    const void* exit_stub[2];  // back to the engine
    uint32_t jump_target;      // JR's: the target that exit 1 is chained for
    const void* jump_look_up;  // JR's: where exit 0 goes when chained (below)
    const void* loop_entry;    // where an exit of this block chained to itself goes
    uint32_t stepped_runs;     // runs on the table loop before the translation
    // The chains (jit_engine.cpp): the block that exit k is chained to, the
    // neighbours of this exit in that block's list of the exits chained to
    // it, and the first of this block's own list. Each is one more than a
    // block's number or an exit's (block * 2 + k); 0 is none, so that the
    // zero-filled table starts empty.
    uint32_t chained_to[2];
    uint32_t previous_exit[2], next_exit[2];
    uint32_t first_incoming;
};
extern translation translations[max_blocks];

// The code of the block entered at each address, for JR: a JR whose target
// is not the one its exit 1 is chained for goes through its exit 0, which is
// chained (to jump_look_up) while the block's sequential fetches hit; there
// the code goes on at the target's code if the target's fetch line holds
// it. Null where no translated block starts, and at a breakpoint.
extern const void* code_at[memory_words];

// How the code returned, from the word it returns.
enum class exit_kind : uint8_t {
    exit0,          // a complete run, by exit 0
    exit1,          // a complete run, by exit 1 (a branch taken, JAL)
    register_jump,  // a complete run that ends with JR, to `target`
    after_store,    // the STORE that is op ops_run - 1 wrote a flagged word
};
struct code_exit {
    uint32_t block;
    exit_kind kind;
    uint32_t ops_run;
    uint32_t target;
};
code_exit decode_exit(uint64_t word);

// The limit as code translated for one counts it down: the instructions
// left, less max_block_length, so that a block's exit leaves when it goes
// below zero.
extern int64_t translated_limit;

// Translates `b`, whose translation is empty, into code that counts the
// limit down or not, and notes its runs and LOAD misses in the profile
// (profile_counts.h) or not. False, with nothing written, when code memory
// has no room left (or none could be had).
bool translate(block* b, bool limited, bool profiled);

// Runs the translated code from `code` until it returns.
uint64_t run_code(const void* code);

// Every translation gone: code memory is reused from its start.
void forget_all_code();
// How often a translation found code memory full, which made it start over;
// how many blocks were translated.
uint64_t code_memory_fills();
uint64_t translations_made();
