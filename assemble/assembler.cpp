#include "assemble/assembler.h"

#include <algorithm>
#include <map>
#include <optional>

#include "assemble/operand_text.h"
#include "assemble/source_line.h"
#include "isa/float_decimal.h"
#include "isa/instruction_set.h"
#include "isa/symbol_map.h"

namespace {

// One instruction or data directive, placed by the first pass.
struct statement {
    int line;
    uint32_t address;
    std::string_view mnemonic;
    const instruction_form* form;  // null for a directive
    std::vector<std::string_view> operands;
    size_t words;  // how many words it occupies
};

struct label_definition {
    uint32_t address;
    int line;
};

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string lower_case(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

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

std::string operand_count_message(const instruction_form& form, size_t given) {
    auto expected = operand_list(form.layout);
    std::string names;
    for (operand o : expected) names += (names.empty() ? "" : ", ") + std::string(operand_name(o));
    return std::string(form.mnemonic) + " takes " + std::to_string(expected.size()) + " operand" +
           (expected.size() == 1 ? "" : "s") + " (" + names + "), got " + std::to_string(given);
}

class assembler {
public:
    explicit assembler(std::string_view source) {
        int line = 0;
        for (size_t start = 0; start <= source.size();) {
            size_t end = std::min(source.find('\n', start), source.size());
            read_line(++line, source.substr(start, end - start));
            start = end + 1;
        }
        if (too_large_) return;  // the words themselves would not fit
        for (const auto& s : statements_) place(s);
    }

    assembly result() && {
        std::stable_sort(out_.errors.begin(), out_.errors.end(),
                         [](const auto& a, const auto& b) { return a.line < b.line; });
        if (!out_.errors.empty()) out_.words.clear();
        return std::move(out_);
    }

private:
    void error(int line, std::string message) { out_.errors.push_back({line, std::move(message)}); }

    // First pass: labels get their addresses, every statement its size.
    void read_line(int line, std::string_view text) {
        source_line parts = split_line(text);
        if (!parts.error.empty()) return error(line, parts.error);
        for (std::string_view name : parts.labels) define_label(line, name);
        if (parts.mnemonic.empty()) return;

        statement s{line, address_, parts.mnemonic, nullptr, std::move(parts.operands), 1};
        if (s.mnemonic.front() == '.') {
            if (!read_directive(s)) return;
        } else {
            s.form = find_form(s.mnemonic);
            if (!s.form) return error(line, "unknown mnemonic " + quoted(s.mnemonic));
            if (s.operands.size() != operand_list(s.form->layout).size())
                return error(line, operand_count_message(*s.form, s.operands.size()));
        }
        if (s.words > max_program_words - address_) {
            too_large_ = true;
            return error(line, "program exceeds the memory: more than " + std::to_string(max_program_words) +
                                   " words besides the prefix");
        }
        address_ += static_cast<uint32_t>(s.words);
        statements_.push_back(std::move(s));
    }

    void define_label(int line, std::string_view name) {
        if (parse_register(name)) return error(line, "label " + quoted(name) + " is a register name");
        auto [it, fresh] = labels_.try_emplace(std::string(name), label_definition{address_, line});
        if (!fresh)
            error(line, "duplicate label " + quoted(name) + " (first defined on line " +
                            std::to_string(it->second.line) + ")");
    }

    // Checks a directive's operands that decide its size; false if it places nothing.
    bool read_directive(statement& s) {
        std::string name = lower_case(s.mnemonic);
        if (name != ".word" && name != ".float" && name != ".space" && name != ".prefix") {
            error(s.line, "unknown directive " + quoted(s.mnemonic));
            return false;
        }
        if (s.operands.size() != 1) {
            error(s.line, name + " takes 1 operand, got " + std::to_string(s.operands.size()));
            return false;
        }
        if (name == ".prefix") {
            read_prefix(s.line, s.operands[0]);
            return false;
        }
        if (name == ".space") {
            auto count = number(s.line, s.operands[0]);
            if (!count || !in_range(s.line, *count, 0, max_program_words, ".space count")) return false;
            s.words = static_cast<size_t>(*count);
        }
        return true;
    }

    void read_prefix(int line, std::string_view text) {
        auto prefix = parse_string(text);
        if (!prefix) return error(line, "expected a double-quoted string, got " + std::string(text));
        if (prefix->size() > max_prefix_text)
            return error(line, "prefix of " + std::to_string(prefix->size()) + " bytes is longer than " +
                                   std::to_string(max_prefix_text));
        if (prefix_line_)
            return error(line, "second .prefix (the first is on line " + std::to_string(prefix_line_) + ")");
        prefix_line_ = line;
        out_.prefix = std::move(*prefix);
    }

    // Second pass: the words of one statement.
    void place(const statement& s) {
        if (s.form) return out_.words.push_back(encode(s));
        std::string name = lower_case(s.mnemonic);
        if (name == ".space") return out_.words.resize(out_.words.size() + s.words, 0);
        if (name == ".float") {
            float_conversion f = float_word_from_decimal(s.operands[0]);
            if (!f.error.empty()) error(s.line, f.error);
            return out_.words.push_back(f.word);
        }
        auto v = value(s.line, s.operands[0]);
        if (v && !in_range(s.line, *v, INT32_MIN, UINT32_MAX, ".word value")) v.reset();
        out_.words.push_back(static_cast<uint32_t>(v.value_or(0)));
    }

    uint32_t encode(const statement& s) {
        const instruction_form& form = *s.form;
        uint32_t word = base_word(form);
        auto list = operand_list(form.layout);
        for (size_t i = 0; i < list.size(); ++i) word |= field(s, list[i], s.operands[i]);
        return word;
    }

    // The bits one operand contributes to the word; 0 after an error.
    uint32_t field(const statement& s, operand kind, std::string_view text) {
        int line = s.line;
        switch (kind) {
            case operand::rs: return reg(line, text) << 22;
            case operand::rt: return reg(line, text) << 16;
            case operand::rd: return reg(line, text) << 10;
            case operand::imm: return immediate(line, text);
            case operand::cimm: {
                auto v = number(line, text);
                if (!v || !in_range(line, *v, -32, 31, "constant")) return 0;
                return (static_cast<uint32_t>(*v) & 63) << 16;
            }
            case operand::target: {
                auto v = value(line, text);
                if (!v) return 0;
                int64_t displacement = *v - (int64_t{s.address} + 1);
                if (displacement < INT16_MIN || displacement > INT16_MAX) {
                    error(line, "displacement " + std::to_string(displacement) + " to " + std::string(text) +
                                    " does not fit 16 bits (-32768 to 32767)");
                    return 0;
                }
                return static_cast<uint32_t>(displacement) & 0xFFFF;
            }
            case operand::offset_base: {
                size_t open = text.find('(');
                if (open == std::string_view::npos || text.back() != ')') {
                    error(line, "expected imm(rs), got " + quoted(text));
                    return 0;
                }
                std::string_view offset = text.substr(0, open);
                while (!offset.empty() && (offset.back() == ' ' || offset.back() == '\t'))
                    offset.remove_suffix(1);
                std::string_view base = text.substr(open + 1, text.size() - open - 2);
                return (offset.empty() ? 0 : immediate(line, offset)) | reg(line, base) << 22;
            }
            case operand::shift_amount: {
                auto v = number(line, text);
                if (!v || !in_range(line, *v, 0, 31, "shift amount")) return 0;
                // Bits 4..2 raise the group's first function code by n >> 2,
                // bits 1..0 hold n & 3.
                return static_cast<uint32_t>(*v);
            }
        }
        return 0;
    }

    uint32_t reg(int line, std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        auto r = parse_register(text);
        if (!r) {
            error(line, "expected a register (r0 to r63), got " + quoted(text));
            return 0;
        }
        if (*r > 63) {
            error(line, "register " + std::string(text) + " out of range (r0 to r63)");
            return 0;
        }
        return *r;
    }

    uint32_t immediate(int line, std::string_view text) {
        auto v = value(line, text);
        if (!v || !in_range(line, *v, INT16_MIN, INT16_MAX, "immediate")) return 0;
        return static_cast<uint32_t>(*v) & 0xFFFF;
    }

    // A number or a label's address.
    std::optional<int64_t> value(int line, std::string_view text) {
        if (looks_numeric(text) || parse_register(text)) return number(line, text);
        if (is_identifier(text)) {
            auto it = labels_.find(text);
            if (it != labels_.end()) return it->second.address;
            error(line, "undefined label " + quoted(text));
            return std::nullopt;
        }
        error(line, "expected a number or label, got " + quoted(text));
        return std::nullopt;
    }

    std::optional<int64_t> number(int line, std::string_view text) {
        if (parse_register(text)) {
            error(line, "expected a number, got register " + std::string(text));
            return std::nullopt;
        }
        auto v = parse_integer(text);
        if (!v) error(line, "malformed number " + quoted(text));
        return v;
    }

    bool in_range(int line, int64_t v, int64_t low, int64_t high, const char* what) {
        if (v >= low && v <= high) return true;
        error(line, std::string(what) + " " + std::to_string(v) + " out of range (" + std::to_string(low) +
                        " to " + std::to_string(high) + ")");
        return false;
    }

    std::map<std::string, label_definition, std::less<>> labels_;
    std::vector<statement> statements_;
    uint32_t address_ = 0;
    bool too_large_ = false;
    int prefix_line_ = 0;
    assembly out_;
};

}  // namespace

assembly assemble(std::string_view source) { return assembler(source).result(); }

std::string image_bytes(const assembly& program, bool with_prefix) {
    std::string bytes = words_to_bytes(program.words);
    if (with_prefix) {
        std::string block = program.prefix.substr(0, step_prefix_bytes);
        block.resize(step_prefix_bytes, '\0');
        bytes += block;
    }
    return bytes;
}

std::string listing_command_prefix(std::string_view command) {
    std::string prefix(command);
    prefix.resize(step_prefix_bytes, ' ');
    return prefix;
}
