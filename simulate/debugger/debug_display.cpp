// The debug console's lines about registers, memory and the instruction at pc.
#include "simulate/debugger/debug_display.h"

#include <cstdio>

#include "disasm/disassembler.h"
#include "isa/float_decimal.h"
#include "simulate/debugger/image_symbols.h"

namespace {

// The labels that the disassembly names branch targets by, read once the
// map is loaded.
const address_names* label_names() {
    static const address_names names =
        image_symbols() ? image_symbols()->labels_by_address() : address_names{};
    return &names;
}

std::string hex(uint32_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", word);
    return text;
}

}  // namespace

std::string float_word_value(uint32_t word) { return decimal_of_float_word(word).value_or("0"); }

std::string register_line(int r, uint32_t value) {
    return "r" + std::to_string(r) + " = " + hex(value) + "  signed " +
           std::to_string(static_cast<int32_t>(value)) + "  float " + float_word_value(value);
}

std::string memory_line(uint32_t address, uint32_t word) {
    return location_text(address) + ": " + hex(word) + "  float " + float_word_value(word);
}

std::string position_line(uint32_t pc, uint32_t word) {
    return "=> " + location_text(pc) + ": " + hex(word) + "  " + disassemble(word, pc, label_names());
}
