// Words of memory whose writes somebody must hear of: a word decoded into a
// block of the block engine, a word that a stop request watches, a
// breakpoint. The flag is zero for every other word, so that a STORE pays
// one test; all are zero at process start.
//
// The core keeps the flags and passes the news on, and knows nothing of who
// listens: the owner of a flag installs what a write to its words calls.
#pragma once

#include <cstdint>

#include "isa/program_image.h"

enum word_flag : uint8_t { decoded_word = 1, watched_word = 2, breakpoint_word = 4 };
extern uint8_t word_flags[memory_words];

using word_written_hook = void (*)(uint32_t address);
using memory_changed_hook = void (*)(uint32_t first, uint32_t count);

// From now on a STORE to a word flagged `flag` calls `hook` with its address.
void on_flagged_store(word_flag flag, word_written_hook hook);
// From now on a change of memory other than by STORE calls `hook`.
void on_memory_changed(memory_changed_hook hook);

// A STORE wrote the flagged word at `address`: the hook of each of its flags
// is called, in the order of the flags.
void flagged_word_written(uint32_t address);
// The words [first, first + count) changed other than by STORE (the loader,
// the console's arguments after the image, a test).
void memory_changed(uint32_t first, uint32_t count);
