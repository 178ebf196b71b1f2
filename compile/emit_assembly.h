// Writing an allocated function as assembly: its frame as the calling
// convention lays it out (ENTER, the saved registers, LEAVE), each
// instruction, and a comment with the C source of each statement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compile/intermediate.h"

// Where the program's data goes, so that code addresses low data directly.
class low_data {
public:
    explicit low_data(int64_t next) : next_(next) {}
    // Places `words` words below 32,768 if they fit there: their address, or -1.
    int64_t place(int64_t words);
    int64_t end() const { return next_; }

private:
    int64_t next_;
};

struct emitted_function {
    std::string text;  // with its switch tables before it
};

// `heading` is the comment line above the function (its C declaration).
emitted_function emit_function(const function_code& f, const std::string& heading);
