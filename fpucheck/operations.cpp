#include "fpucheck/operations.h"

#include <cmath>

#include "fpucheck/word_conversion.h"

namespace {

// A last-place unit relative to a magnitude, just under 2^-23.
constexpr double relative_unit = 1.19209289550781e-7;
// The smallest unit, just above 2^-126.
constexpr double unit_floor = 1.17549435082229e-38;

double exact_add(double da, double db) { return da + db; }
double exact_sub(double da, double db) { return da - db; }
double exact_mul(double da, double db) { return da * db; }
double exact_inv(double da, double) { return 1.0 / da; }
// FSQRT roots the magnitude and keeps the operand's sign.
double exact_sqrt(double da, double) { return std::copysign(std::sqrt(std::fabs(da)), da); }

// The adder's unit: the largest magnitude among the operands and the result.
// An adder without guard bits can lose a last bit of the smaller operand, so
// a difference that cancels to a few bits is measured against the operands.
double adder_unit(double da, double db, double exact) {
    return unorm(unorm(unorm(da * relative_unit, db * relative_unit), exact * relative_unit), unit_floor);
}

double own_unit(double, double, double exact) { return result_unit(exact); }

// Each threshold is the largest error that a correct unit can make, rounded
// up to the next tenth of a unit: measured over every fraction of an operand
// for FINV and FSQRT, bounded by the steps of FMUL (2 units), and one unit
// for the truncating adder. fpucheck/README.md lists the measurements.
// clang-format off
const operation_info operations[operation_count] = {
    // option  name    operands  word  exact       unit        threshold
    {"fadd",  "add",   2,        1,    exact_add,  adder_unit, 100},
    {"fsub",  "sub",   2,        3,    exact_sub,  adder_unit, 100},
    {"fmul",  "mul",   2,        4,    exact_mul,  own_unit,   210},
    {"finv",  "inv",   1,        5,    exact_inv,  own_unit,   810},
    {"fsqrt", "sqrt",  1,        6,    exact_sqrt, own_unit,   710},
};
// clang-format on

}  // namespace

double result_unit(double result) { return unorm(result * relative_unit, unit_floor); }

const operation_info& info(operation op) { return operations[static_cast<int>(op)]; }

bool operation_named(const std::string& option, operation& op) {
    for (int i = 0; i < operation_count; ++i) {
        if (option == operations[i].option) {
            op = static_cast<operation>(i);
            return true;
        }
    }
    return false;
}
