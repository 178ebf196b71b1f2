// Where a call's arguments go (docs/abi.md): one word each, a record of
// two words in two registers, a larger one by its address; the first eight
// words in a1 to a8, the rest on the stack from 0(sp) at the call. The
// variable arguments of a function with `...` all go on the stack, so that
// va_arg walks them as an array.
#pragma once

#include <cstdint>
#include <vector>

#include "compile/types.h"

struct argument_place {
    bool in_register;
    int64_t position;  // a register's number from 0 (a1), or a word's offset from the stack pointer
};

struct argument_layout {
    std::vector<argument_place> places;
    int64_t stack_words = 0;
};

// The words that an argument of type `t` takes.
int64_t argument_words(const type* t);

// The arguments of `words` words each; those from `named` on are variable.
argument_layout lay_out_arguments(const std::vector<int64_t>& words, size_t named);
