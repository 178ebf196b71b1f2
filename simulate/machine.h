// The simulated machine: its global state and the handler tables.
//
// Every handler takes no arguments, decodes its fields from `inst`, and works
// on the state below directly. Only `dpc` steers the control flow. The core
// (core/) defines all of it; the engines (engines/) execute it, and the
// debugger (debugger/) looks at it and stops it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "isa/encoding.h"
#include "isa/program_image.h"

constexpr uint32_t address_mask = memory_words - 1;  // data addresses wrap in memory

extern uint32_t reg[register_count];
extern uint32_t mem[memory_words];
extern int32_t pc;             // address of the instruction being executed
extern int32_t dpc;            // step added to pc after it; 0 ends the run
extern uint32_t inst;          // the instruction word being executed
extern const char* status;     // pending step-mode message, "" while stepping, or null
extern FILE* fpx;              // program image
extern FILE* fpr;              // read_file, for GET (PUT's write_file: core/write_file.h)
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

extern const std::array<handler, opcode_count> op_behavior;
extern const std::array<const char*, opcode_count> op_label;
extern const std::array<handler, function_count> fnct_behavior;
extern const std::array<const char*, function_count> fnct_label;  // null for undefined codes

#define OPCODE(code, mnemonic, name, form, effect) void name();
#include "isa/opcodes.def"
#undef OPCODE
#define FUNCTION(code, mnemonic, name, form, effect) void name();
#include "isa/functions.def"
#undef FUNCTION
void fnct_error();

// Fills memory with 0xCC and reads the image over it from word 0.
void load_image(FILE* image);

// The registers, memory, pc, dpc, inst, status and the statistics as at
// process start (engines/engine.h resets the rest of the machine with them;
// the debug console's `run` loads the image over them again).
void clear_machine_state();
