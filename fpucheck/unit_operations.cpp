#include "fpucheck/unit_operations.h"

#include <algorithm>
#include <cctype>

#include "isa/codes.h"
#include "simulate/core/host_float.h"
#include "simulate/fpu/float_unit.h"
#include "simulate/transcendental/cordic.h"
#include "simulate/transcendental/sin_cos_atan.h"

namespace {

uint32_t fadd_result(uint32_t a, uint32_t b) { return float_add(a, b); }
uint32_t fsub_result(uint32_t a, uint32_t b) { return float_sub(a, b); }
uint32_t fmul_result(uint32_t a, uint32_t b) { return float_mul(a, b); }
uint32_t finv_result(uint32_t a, uint32_t) { return float_inv(a); }
uint32_t fsqrt_result(uint32_t a, uint32_t) { return float_sqrt(a); }
uint32_t sin_result(uint32_t a, uint32_t) { return sin_word(a); }
uint32_t cos_result(uint32_t a, uint32_t) { return cos_word(a); }
uint32_t atan_result(uint32_t a, uint32_t) { return atan_word(a); }

// clang-format off
const unit_operation operations[] = {
    // name     function code          operands  result
    {"fadd",  function_code::FADD,   2,        fadd_result},
    {"fsub",  function_code::FSUB,   2,        fsub_result},
    {"fmul",  function_code::FMUL,   2,        fmul_result},
    {"finv",  function_code::FINV,   1,        finv_result},
    {"fsqrt", function_code::FSQRT,  1,        fsqrt_result},
    {"sin",   function_code::SIN,    1,        sin_result},
    {"cos",   function_code::COS,    1,        cos_result},
    {"atan",  function_code::ATAN,   1,        atan_result},
};
// clang-format on

bool same_name(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::span<const unit_operation> unit_operations() { return operations; }

const unit_operation* unit_operation_named(std::string_view name) {
    for (const unit_operation& o : operations)
        if (same_name(o.name, name)) return &o;
    return nullptr;
}

const unit_operation* unit_operation_of(unsigned function_code) {
    for (const unit_operation& o : operations)
        if (o.function_code == function_code) return &o;
    return nullptr;
}

void start_unit_model() {
    set_host_float_mode();
    cordic_init();
}
