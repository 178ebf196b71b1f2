#include "fpucheck/report.h"

#include <cstdarg>
#include <cstdio>

#include "fpucheck/word_conversion.h"

const char report_title[] = "ERROR EVALUATION REPORT";

namespace {

// printf into a string of whatever length the text needs (a far-off result
// gives a percentage of some eighty digits). The attribute lets the compiler
// check every argument against its conversion.
__attribute__((format(printf, 1, 2))) std::string formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

// The three fields of a word, as the unsigned long that %lx takes.
unsigned long sign_field(uint32_t word) { return word >> 31; }
unsigned long exponent_field(uint32_t word) { return (word >> 23) & 0xFF; }
unsigned long fraction_field(uint32_t word) { return word & 0x7FFFFF; }

// "term  :" and the like: the fields of two words, each with a value.
std::string fields_line(const char* label, uint32_t first, double first_value, uint32_t second,
                        double second_value) {
    return formatted("%-6s: %lx %02lx %06lx (%13e) , %lx %02lx %06lx (%13e)\n", label, sign_field(first),
                     exponent_field(first), fraction_field(first), first_value, sign_field(second),
                     exponent_field(second), fraction_field(second), second_value);
}

std::string error_line(double err, double unit, double pct) {
    return formatted("                %13le / %13le (%lf%%) \n", err, unit, pct);
}

}  // namespace

std::string report_block(operation op, uint32_t a, uint32_t b, uint32_t r, const result_error& e) {
    return std::string(72, '=') + '\n' + fields_line("term", a, ltod(a), b, ltod(b)) +
           fields_line(info(op).name, r, e.result, e.expected, e.exact) + error_line(e.err, e.unit, e.pct);
}

std::string mismatch_block(const char* label, uint64_t line, uint32_t a, uint32_t b, uint32_t got,
                           uint32_t expected) {
    double exact = ltod(expected), result = ltod(got);
    double err = exact < 0 ? exact - result : result - exact;
    double unit = result_unit(exact);
    return std::string(72, '=') + '\n' + formatted("line  : %llu\n", static_cast<unsigned long long>(line)) +
           fields_line("term", a, ltod(a), b, ltod(b)) + fields_line(label, got, result, expected, exact) +
           error_line(err, unit, err * 100 / unit);
}
