// The debug console's lines about values, memory words and instructions.
#include "simulate/debugger/debug_display.h"

#include <cstdio>
#include <cstring>

#include "disasm/disassembler.h"
#include "isa/float_decimal.h"
#include "simulate/debugger/image_symbols.h"
#include "simulate/machine.h"

namespace {

std::string hex(uint32_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", word);
    return text;
}

// A byte as a C character literal.
std::string character(uint32_t value) {
    const uint32_t byte = value & 0xFF;
    switch (byte) {
        case '\n': return "'\\n'";
        case '\t': return "'\\t'";
        case '\r': return "'\\r'";
        case '\0': return "'\\0'";
        case '\\': return "'\\\\'";
        case '\'': return "'\\''";
        default: break;
    }
    char text[16];
    if (byte >= ' ' && byte < 0x7F)
        std::snprintf(text, sizeof text, "'%c'", static_cast<char>(byte));
    else
        std::snprintf(text, sizeof text, "'\\x%02X'", byte);
    // The value's other bits are said, when it has any.
    return value > 0xFF ? std::to_string(value) + " " + text : text;
}

}  // namespace

std::string float_word_value(uint32_t word) { return decimal_of_float_word(word).value_or("0"); }

bool is_value_format(char format) { return format != 0 && std::strchr("xdufcat", format); }

std::string formatted(uint32_t value, char format) {
    switch (format) {
        case 'x': return hex(value);
        case 'd': return std::to_string(static_cast<int32_t>(value));
        case 'u': return std::to_string(value);
        case 'f': return float_word_value(value);
        case 'c': return character(value);
        case 'a': return address_text(value);
        case 't': {
            std::string bits;
            for (int i = 31; i >= 0; --i) bits += (value >> i) & 1 ? '1' : '0';
            return bits;
        }
        default: break;
    }
    return hex(value) + "  signed " + std::to_string(static_cast<int32_t>(value)) + "  float " +
           float_word_value(value);
}

std::string value_line(std::string_view name, uint32_t value) {
    return std::string(name) + " = " + formatted(value, 0);
}

std::string memory_line(uint32_t address, uint32_t word) {
    return address_text(address) + ": " + hex(word) + "  float " + float_word_value(word);
}

std::string disassembly_at(uint32_t address) {
    const address_names& labels = image_labels();
    return disassemble(mem[address & address_mask], address, labels.empty() ? nullptr : &labels);
}
