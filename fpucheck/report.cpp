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

}  // namespace

std::string report_block(operation op, uint32_t a, uint32_t b, uint32_t r, const result_error& e) {
    return std::string(72, '=') + '\n' +
           formatted("term  : %lx %02lx %06lx (%13e) , %lx %02lx %06lx (%13e)\n", sign_field(a),
                     exponent_field(a), fraction_field(a), ltod(a), sign_field(b), exponent_field(b),
                     fraction_field(b), ltod(b)) +
           formatted("%-6s: %lx %02lx %06lx (%13e) , %lx %02lx %06lx (%13e)\n", info(op).name, sign_field(r),
                     exponent_field(r), fraction_field(r), e.result, sign_field(e.expected),
                     exponent_field(e.expected), fraction_field(e.expected), e.exact) +
           formatted("                %13le / %13le (%lf%%) \n", e.err, e.unit, e.pct);
}
