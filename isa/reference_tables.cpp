#include "isa/reference_tables.h"

#include "isa/formats.h"
#include "isa/instruction_set.h"

namespace {

std::string operand_text(operand o) {
    switch (o) {
        case operand::rs: return "rs";
        case operand::rt: return "rt";
        case operand::rd: return "rd";
        case operand::imm: return "imm";
        case operand::cimm: return "cimm";
        case operand::target: return "target";
        case operand::offset_base: return "imm(rs)";
        case operand::shift_amount: return "n";
    }
    return "";
}

// "`ADDI rt, rs, imm`"; CALC, which is no instruction of its own, plain.
std::string assembly(std::string_view mnemonic, format layout) {
    if (layout == format::calc) return std::string(mnemonic);
    std::string text = "`" + std::string(mnemonic);
    const char* separator = " ";
    for (operand o : operand_list(layout)) {
        text += separator + operand_text(o);
        separator = ", ";
    }
    return text + "`";
}

// A table cell: a | inside it is escaped.
std::string cell(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (c == '|') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string row(const std::string& code, const std::string& assembly_text, std::string_view effect) {
    return "| " + code + " | " + assembly_text + " | " + cell(effect) + " |\n";
}

std::string opcode_table() {
    std::string text = "| op | assembly | effect |\n| --- | --- | --- |\n";
#define OPCODE(code, mnemonic, name, form, effect) \
    text += row(std::to_string(code), assembly(#mnemonic, format::form), effect);
#include "isa/opcodes.def"
#undef OPCODE
    return text;
}

std::string function_table() {
    std::string text = "| fnct | assembly | effect |\n| --- | --- | --- |\n";
#define FUNCTION(code, mnemonic, name, form, effect) \
    text += row(std::to_string(code), assembly(#mnemonic, format::form), effect);
#define SHIFT_GROUP(code, mnemonic, name, effect)                                                          \
    text += row(std::to_string(code) + "–" + std::to_string(code + 7), assembly(#mnemonic, format::shift), \
                effect);
#include "isa/functions.def"
#undef SHIFT_GROUP
#undef FUNCTION
    text += row("all others", "none",
                "nothing at all, except that the run stops in step mode with \"Message: Undefined function "
                "detected\"");
    return text;
}

std::string dictionary_words() {
    std::string text;
    for (const instruction_form& form : instruction_forms())
        text += "\"" + std::string(form.mnemonic) + " \"\n";
    return text;
}

}  // namespace

std::vector<generated_region> reference_regions() {
    const std::string made = "made from isa/opcodes.def and isa/functions.def by make update-pinned";
    return {
        // Blank lines around a table keep it apart from the markers.
        {"docs/instruction-set.md", "<!-- The primary opcodes, " + made + " -->",
         "<!-- end of the primary opcodes -->", "\n" + opcode_table() + "\n"},
        {"docs/instruction-set.md", "<!-- The function codes, " + made + " -->",
         "<!-- end of the function codes -->", "\n" + function_table() + "\n"},
        {"fuzz/assembler.dict", "# The instructions, " + made, "# end of the instructions",
         dictionary_words()},
    };
}

std::optional<std::string> with_region(std::string_view file_text, const generated_region& region) {
    const std::string begin = region.begin + "\n", end = region.end + "\n";
    const size_t first = file_text.find(begin);
    if (first == std::string_view::npos) return std::nullopt;
    const size_t inside = first + begin.size();
    const size_t last = file_text.find(end, inside);
    if (last == std::string_view::npos) return std::nullopt;
    return std::string(file_text.substr(0, inside)) + region.text + std::string(file_text.substr(last));
}
