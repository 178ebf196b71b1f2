// The lines of test vectors and of results, as a testbench loads them with
// Verilog's $readmemh and writes them back: four 32-bit words in hex,
// separated by blanks,
//
//   FUNCTION_CODE  A  B  RESULT
//
// the CALC function code of the operation, its operands (B is 0 for the
// one-operand operations and ignored in results), and the result: the
// model's in a vector file, the hardware's in a results file. Lines may
// end in a `//` comment; blank lines and comment lines are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct test_vector {
    uint32_t function_code, a, b, result;
};

// "00000020 40000000 3F800000 40400000\n".
std::string vector_line(const test_vector& v);

enum class line_kind { vector, skipped, malformed };

// Reads one line, without its newline (a carriage return before it is
// allowed). A vector goes to `v`; a malformed line gets the reason in
// `error`. The function code must be one of the unit's operations.
line_kind read_vector_line(std::string_view line, test_vector& v, std::string& error);
