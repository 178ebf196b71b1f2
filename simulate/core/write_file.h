// write_file: the bytes that PUT appends, held in the simulator's own buffer
// and written out with write(2), and the signal handling that keeps them.
//
// A signal that ends the process (SIGINT, SIGTERM, SIGHUP) first writes out
// what the buffer holds, so write_file keeps every byte PUT; a write to a
// pipe whose reader has gone fails with EPIPE instead of killing the process.
#pragma once

#include <cstdint>

extern const char* write_file_name;  // for messages
// Added to the line that a signal's end of the process writes (what else
// that end leaves incomplete), or null.
extern const char* volatile signal_end_note;

// PUT writes to `descriptor` from now on; nothing is held and no failure is
// remembered. The name is kept for messages.
void attach_write_file(int descriptor, const char* name);

// Appends one byte. False, and the byte is dropped, when the buffer was full
// and writing it out failed (what it held is lost with it).
bool put_byte(uint8_t byte);

// Writes out everything held; false if that failed.
bool flush_write_file();

// errno of the first failed write since write_file was attached, or 0.
int write_file_error();

// For a run of the program that starts again: what is held is written out,
// then a regular write_file is emptied and written from its start again (a
// pipe or a device goes on). False, with errno, when emptying it failed.
bool restart_write_file();

// From now on SIGINT, SIGTERM and SIGHUP end the process with write_file
// written out, one line on standard error and the status of the signal
// (128 + its number); a second one of the same kind ends it at once. SIGPIPE
// turns into EPIPE for this process only: programs it starts get the default
// back at exec. A signal that the process inherited as ignored stays ignored.
// A SIGINT is first offered to `on_interrupt` (async-signal-safe), which
// says what it means now: the end of the process as above, a stop of the run
// that the handler has requested, a note to the code that waits for input
// (the debug console's prompt: the read it waits in returns, and the
// process goes on), or an abort like the console's 'a' (the process ends
// with write_file written out and status 0).
enum class interrupt_meaning { end, stop, note, abort };
void handle_signals(interrupt_meaning (*on_interrupt)() = nullptr);
