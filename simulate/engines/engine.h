// The engines that execute a program, and why they stop.
//
// The reference engine is the table loop: fetch inst = mem[pc], set dpc to
// 1, count the opcode, call its handler, advance pc by dpc and look it up in
// the fetch model. The block engine (block_engine.cpp) runs blocks of
// instructions decoded once, with the counters and the fetch model brought
// up to date at each block's exit. The translating engine (jit_engine.cpp,
// on x86-64 hosts) runs the same blocks translated to host code. All leave
// the same machine behind: every register, memory word, counter and cache
// tag, every message at the same instruction.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

enum class engine_kind { jit, block, reference };

// Every engine built in, the default first: the translating engine where the
// build has it, else the block engine.
std::span<const engine_kind> all_engines();
inline engine_kind default_engine() { return all_engines().front(); }
// "jit", "block" or "reference".
const char* engine_name(engine_kind engine);
// By name; "fast" is the block engine's older name. Null for an engine that
// the build does not have.
std::optional<engine_kind> engine_named(const char* name);
// The names of the engines built in, as "jit, block or reference".
const char* engine_names();
// Whether the engine counts what a profile needs (profile_counts.h); a run
// to be profiled on one that does not goes to the table loop's.
bool engine_serves_profile(engine_kind engine);

enum class stop_reason {
    message,     // status is set after an instruction: the console is due
    ended,       // an instruction left dpc at 0: the run is over
    limit,       // the instruction limit ran out
    breakpoint,  // pc is a breakpoint address, not yet executed
    watch,       // a STORE wrote a watched word
    interrupt,   // request_interrupt was called
    requested,   // request_stop was called (a frame returned, a debugger's check)
};

constexpr uint64_t no_limit = UINT64_MAX;

// Executes from pc until, after an instruction, status is set or dpc is 0,
// or until a stop request (stop_requests.h) or the instruction limit stops
// it. `limit` loses one for every instruction executed; no_limit is none.
// With status already set (stepping) exactly one instruction runs.
stop_reason execute(engine_kind engine, uint64_t& limit);

// An instruction that has just executed, for an observer.
struct executed_instruction {
    uint32_t address;       // where it was
    uint32_t word;          // the word executed
    uint32_t data_address;  // a LOAD's or a STORE's, from the registers as it found them
};
using instruction_observer = void (*)(const executed_instruction&);

// While an observer is set (the debugger's trace, its read watches and
// watched values), every instruction is executed on the table loop,
// whichever engine was chosen, and followed by a call of each observer, in
// the order they were added. An observer is added once.
void observe_instructions(instruction_observer observer);
void stop_observing(instruction_observer observer);
bool instructions_observed();
// Calls each observer (for the loop that observes).
void notify_observers(const executed_instruction& executed);

// Each engine's own loop. An engine that cannot serve what a run needs
// (calls tracked, shadow_stack.h; observers) hands the run to one that can:
// execute() knows which serves what.
stop_reason run_reference(uint64_t& limit);
stop_reason run_blocks(uint64_t& limit);
stop_reason run_translated(uint64_t& limit);
stop_reason run_observed(uint64_t& limit);

// One instruction of the table loop, its call or return noted when calls are
// tracked; the faster engines step with it too.
void step_instruction();

// Puts the whole machine back into its process-start state (for tests): the
// core's state, the engines' decoded code and every stop request.
void reset_machine();
