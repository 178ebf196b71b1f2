// Conditional assembly: .if, .elif, .else and .endif on values known where
// they stand, .ifdef and .ifndef on names defined before them; and the
// messages a source gives itself, .error and .warning.
#include "assemble/operand_text.h"
#include "assemble/passes.h"

namespace {

bool is_condition_opening(const std::string& name) {
    return name == ".if" || name == ".ifdef" || name == ".ifndef";
}

}  // namespace

bool assembler::skipping() const { return !conditions_.empty() && !conditions_.back().active; }

bool assembler::conditional_directive(int line, const source_line& parts) {
    if (parts.mnemonic.empty() || parts.mnemonic.front() != '.') return false;
    const std::string name = lower_case(parts.mnemonic);
    const bool outer_active = !skipping();
    if (is_condition_opening(name)) {
        condition c{line, false, false, false, outer_active};
        // A condition inside a skipped block is not looked at: it only nests.
        if (outer_active) c.active = c.taken = condition_holds(line, parts, name);
        conditions_.push_back(c);
        return true;
    }
    if (name != ".elif" && name != ".else" && name != ".endif") return false;
    if (conditions_.empty() || conditions_.size() <= condition_floor_) {
        error(line, parts.mnemonic, name + " without .if");
        return true;
    }
    condition& c = conditions_.back();
    if (name == ".endif") {
        if (c.outer_active && !parts.operands.empty())
            error(line, parts.mnemonic, ".endif takes no operands");
        conditions_.pop_back();
        return true;
    }
    if (c.else_seen) {
        if (c.outer_active)
            error(line, parts.mnemonic,
                  name + " after .else (on line " +
                      std::to_string(lines_[static_cast<size_t>(c.else_line)].number) + ")");
        c.active = false;
        return true;
    }
    if (name == ".else") {
        c.else_seen = true;
        c.else_line = line;
        if (c.outer_active && !parts.operands.empty()) error(line, parts.mnemonic, ".else takes no operands");
        c.active = c.outer_active && !c.taken;
        c.taken = true;
        return true;
    }
    c.active = c.outer_active && !c.taken && condition_holds(line, parts, ".if");
    c.taken = c.taken || c.active;
    return true;
}

bool assembler::condition_holds(int line, const source_line& parts, const std::string& name) {
    if (!operand_count(line, parts, 1, 1)) return false;
    std::string_view text = parts.operands[0];
    if (name == ".if") {
        auto value = first_pass_value(line, text, name + " condition");
        return value && *value != 0;
    }
    if (!is_identifier(text)) {
        error(line, text, name + " takes a name, got " + in_quotes(text));
        return false;
    }
    const bool defined = symbol_index_.count(std::string(text)) != 0;
    return name == ".ifdef" ? defined : !defined;
}

void assembler::close_conditions(size_t open_before) {
    while (conditions_.size() > open_before) {
        const condition& c = conditions_.back();
        const int at = c.line;
        error(at, trimmed(lines_[static_cast<size_t>(at)].text), ".if without .endif");
        conditions_.pop_back();
    }
}

void assembler::message_directive(int line, const source_line& parts) {
    if (!operand_count(line, parts, 1, 1)) return;
    std::string_view text = parts.operands[0];
    auto message = string_operand(line, text);
    if (!message) return;
    if (lower_case(parts.mnemonic) == ".error") return error(line, parts.mnemonic, *message);
    warnings_.push_back({line, column_of(line, parts.mnemonic), "warning: " + *message});
}
