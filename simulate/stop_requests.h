// What stops a run besides the program's own messages and its end: a
// breakpoint (before the instruction at its address, unless the run starts
// there), a watched word (after a STORE that writes it), an interrupt
// requested from a signal handler, and the instruction limit that execute()
// takes.
//
// While no breakpoint, watch or limit is set the engines look for none of
// them: stop_requests_active() is asked once per call of execute(). With one
// set, a stop comes exactly at its instruction. An interrupt costs the hot
// paths nothing: the fast engine finds it at the next block exit that leaves
// its hot path (the request makes every one do so), the table loop at the
// next jump or taken branch, or, with a request set, before the next
// instruction.
#pragma once

#include <csignal>
#include <cstdint>
#include <optional>

#include "simulate/engine.h"
#include "simulate/machine.h"

void set_breakpoint(uint32_t address);
void clear_breakpoint(uint32_t address);
void watch_word(uint32_t address);
void unwatch_word(uint32_t address);
// The word whose write made the last watch stop, and its value before and
// after that write.
uint32_t watch_hit_address();
struct watch_change {
    uint32_t before, after;
};
watch_change watch_hit_change();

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

// Every request cleared and interrupts no longer looked for.
void clear_stop_requests();

bool stop_requests_active();

inline bool breakpoint_at(uint32_t address) { return word_flags[address] & breakpoint_word; }

// For the engines: set when a watch fired or an interrupt was requested.
extern volatile std::sig_atomic_t stop_requested;

// A STORE wrote a watched word.
void watched_word_written(uint32_t address);

// The stop due before the next instruction of a run that looks for them: a
// request, the limit run out, or a breakpoint at pc unless nothing has run
// yet in this call of execute().
std::optional<stop_reason> stop_before_instruction(uint64_t limit, bool first);
