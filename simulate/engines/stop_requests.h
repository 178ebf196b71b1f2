// What stops a run besides the program's own messages and its end: a
// breakpoint (before the instruction at its address, unless the run starts
// there), a watched word (after a STORE that writes it), an interrupt
// requested from a signal handler, and the instruction limit that execute()
// takes.
//
// A stop comes exactly at its instruction. While no breakpoint, watch or
// limit is set the table loop looks for none of them (stop_requests_active()
// is asked once per call of execute()); the block engine finds them where it
// leaves its hot path anyway (block_engine.cpp). An interrupt stops a run
// after the instruction under way (interrupt_status), and the block engine
// leaves its hot path at the next block exit for it (the request advances
// the epoch, core/epoch.h); the translating engine unchains its blocks for
// it (on_interrupt_request).
#pragma once

#include <csignal>
#include <cstdint>
#include <optional>

#include "simulate/core/flagged_words.h"
#include "simulate/engines/engine.h"
#include "simulate/machine.h"

void set_breakpoint(uint32_t address);
void clear_breakpoint(uint32_t address);
void watch_word(uint32_t address);
void unwatch_word(uint32_t address);
// The word whose write made the last watch stop, and its value before and
// after that write.
uint32_t watch_hit_address();
// The watched words' values as they are now are those that their next
// writes change (after a write that no STORE made: the console's, a load).
void rebase_watches();
struct watch_change {
    uint32_t before, after;
};
watch_change watch_hit_change();

// A stop before the next instruction (stop_reason::requested) that a check
// of its own asks for while a run goes on: a frame that returned
// (shadow_stack.h), a read watch or a watched value of the debugger's. The
// run stops after the instruction under way, on every engine, as for an
// interrupt.
void request_stop();

// From now on request_interrupt() stops a run. Async-signal-safe, meant for
// a signal handler.
void enable_interrupt_requests();
void request_interrupt();
// For a SIGINT handler: while an engine executes, requests an interrupt
// (unless one is pending already) and returns true; otherwise, or with
// interrupts not enabled, false: the signal is not a stop of the run.
bool interrupt_running_engine();
// Set by execute() while an engine runs.
extern volatile std::sig_atomic_t engine_running;

// From now on request_interrupt() also calls `hook`, from the signal
// handler: an engine whose translated code looks for no request leaves it
// at its next block exit when the hook has unchained every block.
void on_interrupt_request(void (*hook)());

// Every request cleared and interrupts no longer looked for.
void clear_stop_requests();

bool stop_requests_active();

inline bool breakpoint_at(uint32_t address) { return word_flags[address] & breakpoint_word; }

// An interrupt request that finds the run going freely (status null) also
// sets status to this text: every engine looks at status after each
// instruction anyway, so it stops there as for a message, and execute()
// turns that stop into stop_reason::interrupt. The main code reads status
// only after a call that may change it, so a handler's write is seen.
extern const char interrupt_status[];

// For the engines: set when a watch fired or an interrupt was requested.
extern volatile std::sig_atomic_t stop_requested;

// The stop due before the next instruction of a run that looks for them: a
// request, the limit run out, or a breakpoint at pc unless nothing has run
// yet in this call of execute().
std::optional<stop_reason> stop_before_instruction(uint64_t limit, bool first);
