// The directives: data, fills, constants, includes, macro definitions and
// the step-command prefix.
#include <filesystem>

#include "assemble/operand_text.h"
#include "assemble/passes.h"
#include "isa/float_decimal.h"

void assembler::directive(int line, const source_line& parts) {
    using handler = void (assembler::*)(int, const source_line&);
    static const std::map<std::string, handler, std::less<>> directives = {
        {".word", &assembler::word_directive},       {".float", &assembler::float_directive},
        {".ascii", &assembler::ascii_directive},     {".asciz", &assembler::ascii_directive},
        {".space", &assembler::space_directive},     {".align", &assembler::align_directive},
        {".org", &assembler::org_directive},         {".equ", &assembler::equ_directive},
        {".include", &assembler::include_directive}, {".macro", &assembler::macro_directive},
        {".endm", &assembler::endm_directive},       {".prefix", &assembler::prefix_directive},
        {".error", &assembler::message_directive},   {".warning", &assembler::message_directive},
        {".loc", &assembler::loc_directive},
    };
    auto it = directives.find(lower_case(parts.mnemonic));
    if (it == directives.end())
        return error(line, parts.mnemonic, "unknown directive " + in_quotes(parts.mnemonic));
    (this->*it->second)(line, parts);
}

std::optional<std::string> assembler::string_operand(int line, std::string_view text) {
    std::string problem;
    size_t at = 0;
    auto bytes = parse_string(text, &problem, &at);
    if (!bytes) record({line, column_of(line, text) + static_cast<int>(at), problem});
    return bytes;
}

bool assembler::operand_count(int line, const source_line& parts, size_t least, size_t most) {
    const size_t given = parts.operands.size();
    if (given >= least && given <= most) return true;
    std::string name = lower_case(parts.mnemonic);
    std::string takes = least == most      ? plural(least, "operand")
                        : most == SIZE_MAX ? "at least " + plural(least, "operand")
                                           : std::to_string(least) + " or " + plural(most, "operand");
    error(line, parts.mnemonic, name + " takes " + takes + ", got " + std::to_string(given));
    return false;
}

void assembler::word_directive(int line, const source_line& parts) {
    if (!operand_count(line, parts, 1, SIZE_MAX)) return;
    for (std::string_view o : parts.operands) {
        statement s = at_line(line, piece::word, parts.mnemonic);
        s.data = true;
        s.operands = {o};
        place(std::move(s));
    }
}

void assembler::float_directive(int line, const source_line& parts) {
    if (!operand_count(line, parts, 1, SIZE_MAX)) return;
    for (std::string_view o : parts.operands) {
        float_conversion f = float_word_from_decimal(o);
        if (!f.error.empty()) error(line, o, f.error);
        place_data(line, parts.mnemonic, data_kind::float_word, f.word);
    }
}

void assembler::ascii_directive(int line, const source_line& parts) {
    if (!operand_count(line, parts, 1, SIZE_MAX)) return;
    const bool terminated = lower_case(parts.mnemonic) == ".asciz";
    for (std::string_view o : parts.operands) {
        auto text = string_operand(line, o);
        if (!text) continue;
        for (char c : *text)
            place_data(line, parts.mnemonic, data_kind::ascii, static_cast<unsigned char>(c));
        if (terminated) place_data(line, parts.mnemonic, data_kind::ascii, 0);
    }
}

void assembler::place_data(int line, std::string_view at, data_kind kind, uint32_t word) {
    statement s = at_line(line, piece::encoded, at);
    s.data = true;
    s.range = kind;
    s.word = word;
    place(std::move(s));
}

void assembler::fill(int line, std::string_view at, int64_t count, std::string_view value_text) {
    if (count == 0) return;
    statement s = at_line(line, piece::fill, at);
    s.data = true;
    s.range = data_kind::space;
    s.count = static_cast<uint32_t>(count);
    if (!value_text.empty()) s.operands = {value_text};
    place(std::move(s));
}

void assembler::space_directive(int line, const source_line& parts) {
    if (!operand_count(line, parts, 1, 2)) return;
    auto count = first_pass_value(line, parts.operands[0], ".space count");
    if (!count || !in_range(line, parts.operands[0], *count, 0, max_words_, ".space count")) return;
    fill(line, parts.mnemonic, *count, parts.operands.size() == 2 ? parts.operands[1] : std::string_view());
}

void assembler::align_directive(int line, const source_line& parts) {
    if (!operand_count(line, parts, 1, 1)) return;
    auto n = first_pass_value(line, parts.operands[0], ".align");
    if (!n || !in_range(line, parts.operands[0], *n, 1, memory_words, ".align")) return;
    fill(line, parts.mnemonic, (*n - address_ % *n) % *n);
}

void assembler::org_directive(int line, const source_line& parts) {
    if (!operand_count(line, parts, 1, 1)) return;
    std::string_view text = parts.operands[0];
    auto target = first_pass_value(line, text, ".org address");
    if (!target || !in_range(line, text, *target, 0, max_words_, ".org address")) return;
    if (*target < address_)
        return error(line, text,
                     ".org address " + std::to_string(*target) + " lies behind the current address " +
                         std::to_string(address_));
    fill(line, parts.mnemonic, *target - address_);
}

void assembler::equ_directive(int line, const source_line& parts) {
    if (!operand_count(line, parts, 2, 2)) return;
    define_constant(line, parts.operands[0], parts.operands[1]);
}

void assembler::include_directive(int line, const source_line& parts) {
    if (!operand_count(line, parts, 1, 1)) return;
    std::string_view text = parts.operands[0];
    auto name = string_operand(line, text);
    if (!name) return;
    if (reading_.size() + expansion_depth_ >= deepest_nesting)
        return error(line, text, "macros and includes nested deeper than " + std::to_string(deepest_nesting));
    // Beside the including file, then in each include folder, then in the
    // standard library's; an absolute name is itself wherever it is looked for.
    namespace fs = std::filesystem;
    const fs::path including = files_[static_cast<size_t>(lines_[static_cast<size_t>(line)].file)].name;
    std::vector<std::string> candidates = {(including.parent_path() / *name).string()};
    if (fs::path(*name).is_relative()) {
        for (const auto& folder : options_.include_directories)
            candidates.push_back((fs::path(folder) / *name).string());
        for (const auto& folder : options_.standard_directories)
            candidates.push_back((fs::path(folder) / *name).string());
    }
    for (const auto& path : candidates) {
        included_text found = options_.read_include(path);
        if (!found.exists) continue;
        if (!found.error.empty())
            return error(line, text, "cannot include " + in_quotes(*name) + ": " + found.error);
        if (found.identity.empty()) found.identity = path;
        return read_included(line, text, path, std::move(found));
    }
    error(line, text, "cannot include " + in_quotes(*name) + ": No such file or directory");
}

void assembler::read_included(int line, std::string_view at, const std::string& path, included_text found) {
    for (size_t i = 0; i < reading_.size(); ++i)
        if (files_[static_cast<size_t>(reading_[i])].identity == found.identity) {
            std::string cycle;
            for (size_t j = i; j < reading_.size(); ++j)
                cycle += files_[static_cast<size_t>(reading_[j])].name + " -> ";
            return error(line, at, "include cycle: " + cycle + path);
        }
    // Each file is bounded, and so is what includes read in all: a file
    // included over and over again.
    if (found.text.size() > longest_source - included_bytes_)
        return error(line, at, "includes read more than " + std::to_string(longest_source) + " bytes in all");
    included_bytes_ += found.text.size();
    texts_.push_back(std::move(found.text));
    files_.push_back({path, found.identity, texts_.back()});
    out_.included.push_back(path);
    const int file = static_cast<int>(files_.size() - 1);
    contexts_.push_back(
        {"included from " + place_of(line), lines_[static_cast<size_t>(line)].context, false, line});
    // A .loc holds in the file that has it, not in the files it includes.
    const int outer_loc = loc_;
    loc_ = -1;
    reading_.push_back(file);
    read_text(file, texts_.back(), static_cast<int>(contexts_.size() - 1));
    reading_.pop_back();
    loc_ = outer_loc;
}

void assembler::macro_directive(int line, const source_line& parts) {
    if (!operand_count(line, parts, 1, SIZE_MAX)) return;
    const std::string_view first = parts.operands.front(), last = parts.operands.back();
    macro m;
    m.defined_at = line;
    std::string problem = read_macro_header(
        std::string_view(first.data(), static_cast<size_t>(last.data() + last.size() - first.data())), m);
    if (problem.empty() && (find_form(m.name) || find_pseudo_instruction(m.name)))
        problem = "macro " + in_quotes(m.name) + " is named like an instruction";
    if (problem.empty() && macros_.count(m.name))
        problem = "macro " + in_quotes(m.name) + " is defined twice (first " +
                  where(macros_.at(m.name).defined_at, line) + ")";
    if (!problem.empty()) error(line, first, problem);
    // Its body is read to its .endm either way, so that it is not assembled;
    // a macro without a name is not kept.
    if (!problem.empty()) m.name.clear();
    defining_ = std::move(m);
}

void assembler::endm_directive(int line, const source_line& parts) {
    error(line, parts.mnemonic, ".endm without .macro");
}

void assembler::prefix_directive(int line, const source_line& parts) {
    if (!operand_count(line, parts, 1, 1)) return;
    std::string_view text = parts.operands[0];
    auto prefix = string_operand(line, text);
    if (!prefix) return;
    if (prefix->size() > step_prefix_bytes)
        return error(line, text,
                     "prefix of " + std::to_string(prefix->size()) + " bytes is longer than the block's " +
                         std::to_string(step_prefix_bytes));
    if (prefix_line_ >= 0)
        return error(line, parts.mnemonic, "second .prefix (the first is " + where(prefix_line_, line) + ")");
    prefix_line_ = line;
    out_.prefix = std::move(*prefix);
}

// .loc "FILE", LINE: the words that follow came from LINE of FILE (a C
// source, say), named beside the file that holds the .loc; .loc alone goes
// back to the lines of this file.
void assembler::loc_directive(int line, const source_line& parts) {
    if (!operand_count(line, parts, 0, 2)) return;
    if (parts.operands.empty()) {
        loc_ = -1;
        return;
    }
    if (parts.operands.size() != 2)
        return error(line, parts.operands[0], ".loc takes a file and a line, or nothing");
    auto name = string_operand(line, parts.operands[0]);
    if (!name) return;
    auto number = first_pass_value(line, parts.operands[1], ".loc line");
    if (!number || !in_range(line, parts.operands[1], *number, 1, INT32_MAX, ".loc line")) return;
    namespace fs = std::filesystem;
    const fs::path holder = files_[static_cast<size_t>(lines_[static_cast<size_t>(line)].file)].name;
    const fs::path file = fs::path(*name).is_absolute() ? fs::path(*name) : holder.parent_path() / *name;
    locs_.push_back({file.lexically_normal().string(), static_cast<int>(*number)});
    loc_ = static_cast<int>(locs_.size() - 1);
}
