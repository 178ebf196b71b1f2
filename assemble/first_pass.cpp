// The first pass: lines, instructions, pseudo-instructions and the uses of
// macros, each statement placed at its address.
#include <algorithm>

#include "assemble/operand_text.h"
#include "assemble/passes.h"
#include "isa/float_decimal.h"

namespace {

const char* operand_name(operand o) {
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

// "ADD takes 3 operands (rd, rs, rt), got 2".
std::string count_message(std::string_view what, const std::vector<std::string>& expected, size_t given,
                          const char* noun = "operand") {
    std::string names;
    for (const auto& name : expected) names += (names.empty() ? "" : ", ") + name;
    return std::string(what) + " takes " + plural(expected.size(), noun) +
           (expected.empty() ? "" : " (" + names + ")") + ", got " + std::to_string(given);
}

std::vector<std::string> operand_names(const instruction_form& form) {
    std::vector<std::string> names;
    for (operand o : operand_list(form.layout)) names.emplace_back(operand_name(o));
    return names;
}

std::vector<std::string> operand_names(const pseudo_instruction& pseudo) {
    std::vector<std::string> names;
    for (size_t at = 0; at < pseudo.operands.size();) {
        size_t end = std::min(pseudo.operands.find(',', at), pseudo.operands.size());
        names.emplace_back(trimmed(pseudo.operands.substr(at, end - at)));
        at = end + 1;
    }
    return names;
}

}  // namespace

void assembler::read_text(int file, std::string_view text, int context) {
    const size_t open_conditions = conditions_.size(), outer_floor = condition_floor_;
    condition_floor_ = open_conditions;  // an .endif closes no .if of the including file
    int number = 0;
    for (size_t start = 0; start <= text.size() && !stopped_;) {
        size_t end = std::min(text.find('\n', start), text.size());
        if (end == text.size() && start == end && number > 0) break;  // no line after the last newline
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.push_back({file, ++number, line, context});
        read_line(static_cast<int>(lines_.size() - 1));
        start = end + 1;
    }
    close_definition();
    close_conditions(open_conditions);
    condition_floor_ = outer_floor;
}

void assembler::close_definition() {
    if (!defining_) return;
    const int at = defining_->defined_at;
    error(at, trimmed(lines_[static_cast<size_t>(at)].text), ".macro without .endm");
    defining_.reset();
}

void assembler::read_line(int line) {
    if (stopped_) return;
    const source_line parts = split_line(lines_[static_cast<size_t>(line)].text);
    if (defining_) return keep_in_definition(line, parts);
    if (conditional_directive(line, parts) || skipping()) return;
    for (std::string_view name : parts.labels) define_label(line, name);
    if (!parts.error.empty()) {
        error(line, parts.error_at, parts.error);
        if (!parts.mnemonic.empty() && parts.mnemonic.front() != '.') place_stand_in(line, parts.mnemonic);
        return;
    }
    if (!parts.assigned.empty()) return define_constant(line, parts.assigned, parts.operands[0]);
    if (parts.mnemonic.empty()) return;
    if (parts.mnemonic.front() == '.') return directive(line, parts);
    if (const instruction_form* form = find_form(parts.mnemonic)) return instruction(line, parts, *form);
    if (const pseudo_instruction* pseudo = find_pseudo_instruction(parts.mnemonic))
        return pseudo_instruction_line(line, parts, *pseudo);
    if (auto m = macros_.find(std::string(parts.mnemonic)); m != macros_.end())
        return expand(line, parts, m->second);
    error(line, parts.mnemonic, "unknown mnemonic " + in_quotes(parts.mnemonic));
    place_stand_in(line, parts.mnemonic);
}

void assembler::place_stand_in(int line, std::string_view at) { place(at_line(line, piece::encoded, at)); }

void assembler::place(statement s) {
    const uint32_t words = s.kind == piece::fill ? s.count : 1;
    if (too_long_) return;
    if (words > max_words_ - address_) {
        too_long_ = true;
        return error(s.line, s.at,
                     "program exceeds the memory: more than " + std::to_string(max_words_) + " words" +
                         (options_.with_prefix ? " besides the prefix" : ""));
    }
    for (size_t label : pending_labels_)
        symbols_[label].kind = s.data ? symbol_kind::data : symbol_kind::code;
    pending_labels_.clear();
    s.address = address_;
    s.loc = loc_;
    address_ += words;
    statements_.push_back(std::move(s));
}

statement assembler::at_line(int line, piece kind, std::string_view at) const {
    statement s;
    s.line = line;
    s.address = address_;
    s.dot = address_;
    s.kind = kind;
    s.at = at;
    return s;
}

void assembler::instruction(int line, const source_line& parts, const instruction_form& form) {
    if (parts.operands.size() != operand_list(form.layout).size()) {
        error(line, parts.mnemonic, count_message(form.mnemonic, operand_names(form), parts.operands.size()));
        return place_stand_in(line, parts.mnemonic);
    }
    statement s = at_line(line, piece::instruction, parts.mnemonic);
    s.form = &form;
    s.operands = parts.operands;
    place(std::move(s));
}

void assembler::pseudo_instruction_line(int line, const source_line& parts,
                                        const pseudo_instruction& pseudo) {
    if (pseudo.mnemonic == "PUSH" || pseudo.mnemonic == "POP") return register_list_line(line, parts, pseudo);
    const std::vector<std::string> names = operand_names(pseudo);
    if (parts.operands.size() != names.size()) {
        error(line, parts.mnemonic, count_message(pseudo.mnemonic, names, parts.operands.size()));
        return place_stand_in(line, parts.mnemonic);
    }
    if (pseudo.expansion.empty()) return load_immediate_line(line, parts, pseudo.mnemonic == "FLI");
    // The expansion's operands: the pseudo-instruction's own where the
    // expansion names them (with a constant added: `cimm + 1`), else the
    // expansion's text.
    const uint32_t dot = address_;
    for (size_t at = 0; at < pseudo.expansion.size();) {
        const size_t end = std::min(pseudo.expansion.find('\n', at), pseudo.expansion.size());
        const source_line expansion = split_line(pseudo.expansion.substr(at, end - at));
        at = end + 1;
        statement s = at_line(line, piece::instruction, parts.mnemonic);
        s.dot = dot;
        for (std::string_view o : expansion.operands) {
            const size_t plus = o.find(" + ");
            if (plus != std::string_view::npos) s.bias = std::stoi(std::string(o.substr(plus + 3)));
            const std::string_view name = o.substr(0, plus);
            auto named = std::find(names.begin(), names.end(), name);
            s.operands.push_back(
                named == names.end() ? o : parts.operands[static_cast<size_t>(named - names.begin())]);
        }
        if (expansion.mnemonic == ".word")
            s.kind = piece::word;
        else
            s.form = find_form(expansion.mnemonic);
        place(std::move(s));
    }
}

void assembler::register_list_line(int line, const source_line& parts, const pseudo_instruction& pseudo) {
    if (parts.operands.empty()) {
        error(line, parts.mnemonic, std::string(pseudo.mnemonic) + " takes at least 1 register, got 0");
        return place_stand_in(line, parts.mnemonic);
    }
    std::vector<unsigned> registers;
    for (std::string_view o : parts.operands) registers.push_back(reg(line, o));
    for (uint32_t word : pseudo.mnemonic == "PUSH" ? push_registers(registers) : pop_registers(registers)) {
        statement s = at_line(line, piece::encoded, parts.mnemonic);
        s.word = word;
        place(std::move(s));
    }
}

void assembler::load_immediate_line(int line, const source_line& parts, bool float_value) {
    std::string_view text = parts.operands[1];
    const unsigned rd = reg(line, parts.operands[0]);
    const uint32_t dot = address_;
    auto place_words = [&](const std::vector<uint32_t>& words) {
        for (uint32_t word : words) {
            statement s = at_line(line, piece::encoded, parts.mnemonic);
            s.word = word;
            place(std::move(s));
        }
    };
    if (float_value) {
        float_conversion f = float_word_from_decimal(text);
        if (!f.error.empty()) error(line, text, f.error);
        return place_words(load_immediate(rd, f.word));
    }
    const evaluation e = evaluate(text, dot, lookup(false, line));
    if (e.state == evaluation::known) {
        bool fits = in_range(line, text, e.value, INT32_MIN, UINT32_MAX, "LI value");
        return place_words(load_immediate(rd, fits ? static_cast<uint32_t>(e.value) : 0));
    }
    if (e.state == evaluation::failed) {
        error_at(line, text, e);
        return place_words(load_immediate_fixed(rd, 0));
    }
    for (unsigned part = 0; part < 3; ++part) {
        statement s = at_line(line, piece::load, parts.mnemonic);
        s.dot = dot;
        s.word = rd;
        s.part = part;
        s.operands = {text};
        place(std::move(s));
    }
}

void assembler::expand(int line, const source_line& parts, const macro& m) {
    if (parts.operands.size() != m.parameters.size())
        return error(
            line, parts.mnemonic,
            count_message("macro " + in_quotes(m.name), m.parameters, parts.operands.size(), "argument"));
    if (reading_.size() + expansion_depth_ >= deepest_nesting)
        return error(line, parts.mnemonic,
                     "macros and includes nested deeper than " + std::to_string(deepest_nesting));
    // Past the bound, one error and no more expansions.
    if (expanded_lines_ + m.body.size() > most_expanded_lines) {
        if (expanded_lines_ <= most_expanded_lines)
            error(line, parts.mnemonic,
                  "macros expand to more than " + std::to_string(most_expanded_lines) + " lines");
        expanded_lines_ = most_expanded_lines + 1;
        return;
    }
    expanded_lines_ += m.body.size();
    const unsigned expansion = ++expansions_;
    contexts_.push_back({"in macro " + in_quotes(m.name) + " used at " + place_of(line),
                         lines_[static_cast<size_t>(line)].context, true, line});
    const int context = static_cast<int>(contexts_.size() - 1);
    const size_t open_conditions = conditions_.size(), outer_floor = condition_floor_;
    condition_floor_ = open_conditions;
    ++expansion_depth_;
    for (int body_line : m.body) {
        const line_record b = lines_[static_cast<size_t>(body_line)];
        texts_.push_back(substitute(b.text, m, parts.operands, expansion));
        lines_.push_back({b.file, b.number, texts_.back(), context});
        read_line(static_cast<int>(lines_.size() - 1));
    }
    --expansion_depth_;
    close_definition();
    close_conditions(open_conditions);
    condition_floor_ = outer_floor;
}

void assembler::keep_in_definition(int line, const source_line& parts) {
    const std::string name = lower_case(parts.mnemonic);
    if (name == ".macro")
        return error(line, parts.mnemonic, "a .macro inside the definition of " + defining_->name);
    if (name != ".endm") return defining_->body.push_back(line);
    if (!parts.labels.empty() || !parts.operands.empty())
        error(line, parts.mnemonic, ".endm takes no labels or operands");
    if (!defining_->name.empty()) macros_.emplace(defining_->name, std::move(*defining_));
    defining_.reset();
}
