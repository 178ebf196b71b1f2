// The instruction trace: one line per instruction executed, in a format that
// stays as it is (simulate/README.md), so that diff and scripts can compare
// one run with another or with a trace of the hardware.
//
//   COUNT<TAB>PC<TAB>WORD<TAB>DISASSEMBLY<TAB>EFFECT
//
// COUNT is the instruction's number in the run (the first is 1), PC its
// address in decimal, WORD the word executed as 0x and eight upper-case hex
// digits, DISASSEMBLY that of disasm, with the labels of the image's map
// when it has one. EFFECT is a list of NAME=VALUE items separated by blanks:
//   rN=0x........   the register written and its new value
//   mem[A]=0x...... the word at address A that a STORE wrote
//   taken=yes|no    a conditional branch
//   jump=A          where JAL and JR go
//   get=0x.. | EOF  the byte GET read, or the end of read_file
//   put=0x..        the byte PUT wrote
// An instruction without any of these (an undefined function code) has an
// empty EFFECT. A trace cut short by its limit ends with a line of its own:
//   # the trace ends here: its limit of N lines is reached
//
// A traced run executes on the table loop, whichever engine was chosen: the
// trace is the engines' instruction observer (engines/engine.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "simulate/engines/engine.h"

// Traces every instruction executed from now on to `out`, which the caller
// keeps open and does not write meanwhile; with `from`, only from the first
// time pc reaches that address. After `limit` lines a last one, starting with
// '#', says that the trace ends there, and the run goes on untraced.
void start_trace(FILE* out, std::optional<uint32_t> from = std::nullopt, uint64_t limit = UINT64_MAX);
// Ends the trace, with everything traced written to the stream; false, with
// errno telling why, when writing it failed.
bool stop_trace();
bool tracing();
// Writes out what the trace holds (at a stop, so that whoever looks finds it
// complete); false when writing it failed.
bool flush_trace();

// The line of the instruction `word` at `address` that has just executed,
// without its newline; `count` is its number in the run.
std::string trace_line(uint64_t count, uint32_t address, uint32_t word);
