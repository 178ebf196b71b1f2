// The simulated machine: its global state and the handler tables.
//
// Every handler takes no arguments, decodes its fields from `inst`, and works
// on the state below directly. Only `dpc` steers the control flow.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "isa/encoding.h"
#include "isa/program_image.h"

constexpr int register_count = 64;
constexpr uint32_t address_mask = memory_words - 1;  // data addresses wrap in memory

extern uint32_t reg[register_count];
extern uint32_t mem[memory_words];
extern int32_t pc;             // address of the instruction being executed
extern int32_t dpc;            // step added to pc after it; 0 ends the run
extern uint32_t inst;          // the instruction word being executed
extern const char* status;     // pending step-mode message, "" while stepping, or null
extern FILE* fpx;              // program image
extern FILE* fpr;              // read_file, for GET (PUT's write_file: write_file.h)
extern uint32_t image_length;  // bytes read from the image

extern const char usb_exception_message[];
extern const char undefined_function_message[];
extern const char pc_out_of_range_message[];

// Sets status to `message`. Every message one instruction raises is shown at
// the stop after it, in the order raised: its own (GET at the end of
// read_file, an undefined function code), then a pc that left the memory.
void raise_message(const char* message);
// The console has shown status: the next message raised starts a new text.
void messages_shown();

using handler = void (*)();

extern const std::array<handler, 16> op_behavior;
extern const std::array<const char*, 16> op_label;
extern const std::array<handler, 64> fnct_behavior;
extern const std::array<const char*, 64> fnct_label;  // null for undefined codes

#define OPCODE(code, mnemonic, name, form) void name();
#include "isa/opcodes.def"
#undef OPCODE
#define FUNCTION(code, mnemonic, name, form) void name();
#include "isa/functions.def"
#undef FUNCTION
void fnct_error();

// Words of memory whose writes the engines must hear of: a word decoded into
// a block of the block engine, a word a stop request watches. Zero for every
// other word, so that a STORE pays one test; all zero at process start.
enum word_flag : uint8_t { decoded_word = 1, watched_word = 2, breakpoint_word = 4 };
extern uint8_t word_flags[memory_words];
// A STORE wrote a flagged word: what was decoded from it is dropped, and a
// watch on it fires.
void flagged_word_written(uint32_t address);
// The words [first, first + count) changed other than by STORE (the loader,
// the console's arguments after the image, a test): what was decoded from
// them is dropped.
void memory_changed(uint32_t first, uint32_t count);

// Fills memory with 0xCC and reads the image over it from word 0.
void load_image(FILE* image);

// Puts the whole machine back into its process-start state (for tests).
void reset_machine();
