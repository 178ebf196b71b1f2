// The flags of memory words and the hooks that hear of writes to them.
#include "simulate/core/flagged_words.h"

uint8_t word_flags[memory_words];

namespace {

constexpr word_flag flags[] = {decoded_word, watched_word, breakpoint_word};
word_written_hook store_hooks[std::size(flags)];
memory_changed_hook change_hook;

}  // namespace

void on_flagged_store(word_flag flag, word_written_hook hook) {
    for (size_t i = 0; i < std::size(flags); ++i)
        if (flags[i] == flag) store_hooks[i] = hook;
}

void on_memory_changed(memory_changed_hook hook) { change_hook = hook; }

void flagged_word_written(uint32_t address) {
    for (size_t i = 0; i < std::size(flags); ++i)
        if ((word_flags[address] & flags[i]) && store_hooks[i]) store_hooks[i](address);
}

void memory_changed(uint32_t first, uint32_t count) {
    if (change_hook) change_hook(first, count);
}
