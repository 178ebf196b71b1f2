// The floating-point operations whose results fpucheck evaluates: where each
// result stands among a pair's eight result words, the host's exact
// counterpart, the unit its error is counted in, and the error at which a run
// stops by default.
#pragma once

#include <cstdint>
#include <string>

// In the order in which a pair's results are evaluated and reported.
enum class operation { add, sub, mul, inv, sqrt };
constexpr int operation_count = 5;

struct operation_info {
    const char* option;  // its name for --op: the instruction's
    const char* name;    // its name in the report and the summary
    int operands;        // 2, or 1 for the reciprocal and the root of a
    int result_word;     // its result among the eight words of a pair
    // The host's result, exact but for the last bit of a double.
    double (*exact)(double da, double db);
    // The unit of an error: a last-place unit of the magnitudes the result is
    // measured against, never below the floor.
    double (*unit)(double da, double db, double exact);
    double threshold;  // the default stop threshold, in percent of a unit
};

const operation_info& info(operation op);

// A last-place unit of the magnitude of `result`, never below the floor
// (2^-126): the unit of FMUL, FINV and FSQRT, and of every result compared
// with the model.
double result_unit(double result);

// The operation named `option` for --op ("fadd" ...), or false.
bool operation_named(const std::string& option, operation& op);
