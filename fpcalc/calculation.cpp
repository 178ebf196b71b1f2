#include "fpcalc/calculation.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "fpucheck/word_conversion.h"
#include "isa/float_decimal.h"

namespace {

constexpr uint32_t sign_bit = 0x80000000;

uint32_t exponent_of(uint32_t word) { return word >> 23 & 0xFF; }
uint32_t fraction_of(uint32_t word) { return word & 0x7FFFFF; }
// The significand with the hidden one, which exponent 0 lacks.
uint32_t mantissa_of(uint32_t word) { return fraction_of(word) | (exponent_of(word) ? 0x800000 : 0); }

std::string printed(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string fields(uint32_t word) {
    return printed("0x%08X  sign %u  exponent %3u  mantissa 0x%06X  ", word, word >> 31, exponent_of(word),
                   mantissa_of(word)) +
           value_text(word);
}

std::string class_of(uint32_t word) {
    uint32_t e = exponent_of(word);
    if (word == 0) return "zero";
    if (word == sign_bit) return "negative zero (read as zero; the unit never gives it)";
    if (e == 0)
        return "exponent 0 with a fraction: zero to FMUL, FSQRT and in decimal; FADD, FSUB and FINV take the bare "
               "fraction as the significand";
    if (e == 255)
        return "normal, the largest exponent (as an IEEE single these bits are an infinity or a NaN)";
    if (e == 1) return "normal, the smallest exponent";
    return "normal";
}

// The operation on the host, on the words' values in `Number`: double,
// exact for FADD, FSUB and FMUL on words (the host library's for the
// others), or the host's IEEE single. Words with exponent 0 count as zero.
template <typename Number>
Number host_result(const unit_operation& op, uint32_t a, uint32_t b) {
    Number x = static_cast<Number>(ltod(a)), y = static_cast<Number>(ltod(b));
    std::string name = op.name;
    if (name == "fadd") return x + y;
    if (name == "fsub") return x - y;
    if (name == "fmul") return x * y;
    if (name == "finv") return 1 / x;
    if (name == "fsqrt") return std::copysign(std::sqrt(std::fabs(x)), x);
    if (name == "sin") return std::sin(x);
    if (name == "cos") return std::cos(x);
    return std::atan(x);
}

// The exact value as the unit's fields would hold it: sign, exponent field,
// the 24 bits of the significand kept, and what lies below them in units of
// their last place.
std::string exact_fields(double value) {
    if (value == 0) return printed("%-11.9g exactly 0", value);
    if (!std::isfinite(value)) return printed("%g", value);
    int exponent;
    double significand = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
    double scaled = std::ldexp(significand, 24);
    double kept = std::floor(scaled);
    int field = exponent - 1 + 128;
    std::string text =
        printed("%.17g  sign %d  exponent %3d  mantissa 0x%06X  dropped %.6g of a unit", value,
                std::signbit(value) ? 1 : 0, field, static_cast<uint32_t>(kept), scaled - kept);
    if (field < 1) text += "  (below the smallest exponent: the unit gives 0)";
    if (field > 255) text += "  (beyond the largest exponent: the unit gives 0)";
    return text;
}

}  // namespace

std::optional<uint32_t> operand_word(const std::string& text, std::string& error) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        if (text.size() > 10 || text.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos) {
            error = "'" + text + "' is not a word: 0x and one to eight hex digits";
            return std::nullopt;
        }
        return static_cast<uint32_t>(std::stoul(text.substr(2), nullptr, 16));
    }
    float_conversion c = float_word_from_decimal(text);
    if (!c.error.empty()) {
        error = "'" + text + "': " + c.error;
        return std::nullopt;
    }
    return c.word;
}

std::string value_text(uint32_t word) {
    if (std::optional<std::string> decimal = decimal_of_float_word(word)) return *decimal;
    return word == sign_bit ? "0 (negative zero)" : "0 (exponent 0)";
}

std::string result_line(uint32_t word) { return printed("0x%08X  ", word) + value_text(word) + "\n"; }

std::string decoded(uint32_t word) {
    return printed("word     : 0x%08X\n", word) + printed("sign     : %u\n", word >> 31) +
           printed("exponent : %u (0x%02X)\n", exponent_of(word), exponent_of(word)) +
           printed("fraction : 0x%06X\n", fraction_of(word)) +
           printed("mantissa : 0x%06X (the fraction with the hidden one%s)\n", mantissa_of(word),
                   exponent_of(word) ? "" : ", which exponent 0 lacks") +
           "value    : " + value_text(word) + "\n" + "class    : " + class_of(word) + "\n";
}

std::string steps(const unit_operation& op, uint32_t a, uint32_t b) {
    std::string text = "a        : " + fields(a) + "\n";
    if (op.operands == 2) text += "b        : " + fields(b) + "\n";
    text += "exact    : " + exact_fields(host_result<double>(op, a, b)) + "\n";
    return text + "result   : " + fields(op.result(a, b)) + "\n";
}

std::string against_host(const unit_operation& op, uint32_t a, uint32_t b) {
    uint32_t unit = op.result(a, b);
    float host = host_result<float>(op, a, b);
    std::string text = "unit     : " + result_line(unit);
    if (!std::isfinite(host)) return text + printed("host     : %g (IEEE single)\n", host);
    // The host's number as a word, where the word format holds it.
    double value = host;
    std::string word = "no word     ";
    if (value == 0 || (std::fabs(value) >= std::ldexp(1.0, -127) && std::fabs(value) < std::ldexp(1.0, 128)))
        word = result_line(value == 0 ? 0 : dtol(value));
    word.pop_back();
    text += "host     : " + word + printed("  (IEEE single 0x%08X)\n", std::bit_cast<uint32_t>(host));
    int exponent;
    std::frexp(value == 0 ? std::ldexp(1.0, -126) : value, &exponent);
    double last_place = std::ldexp(1.0, std::max(exponent - 24, -149));
    double difference = (ltod(unit) - value) / last_place;
    if (difference == 0) return text + "diff     : 0 units in the last place of the host's result\n";
    return text + printed("diff     : %+.6g units in the last place of the host's result\n", difference);
}
