// Address constants, which initialise objects of static storage: the
// address of an object, a function or a string, plus or minus a constant.
#pragma once

#include <cstdint>

#include "compile/syntax_tree.h"

struct address_value {
    symbol* target = nullptr;  // null: a plain number
    int64_t offset = 0;
};

// True, with its value, when `e` is an address constant (or a number as a
// pointer: (char *)0).
bool address_constant(const expression& e, address_value& value);
