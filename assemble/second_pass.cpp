// The second pass: every word from its statement, then the symbol map and
// the listing.
#include <unordered_map>

#include "assemble/operand_text.h"
#include "assemble/passes.h"
#include "assemble/source_listing.h"

void assembler::second_pass() {
    for (size_t i = 0; i < symbols_.size(); ++i)
        if (symbols_[i].state == symbol::pending) evaluate_constant(i, true);
    out_.words.reserve(address_);
    for (const statement& s : statements_) {
        if (stopped_) return;
        if (s.kind == piece::fill) {
            uint32_t word = s.operands.empty() ? 0 : data_value(s, s.operands[0], ".space value");
            out_.words.resize(out_.words.size() + s.count, word);
        } else {
            out_.words.push_back(word_of(s));
        }
    }
    make_map();
    make_line_map();
    if (options_.listing) make_listing();
}

uint32_t assembler::word_of(const statement& s) {
    switch (s.kind) {
        case piece::encoded: return s.word;
        case piece::instruction: return encode(s);
        case piece::word: return data_value(s, s.operands[0], ".word value");
        case piece::load: {
            if (s.part == 0) {
                auto v = value(s, s.operands[0]);
                if (v && !in_range(s.line, s.operands[0], *v, INT32_MIN, UINT32_MAX, "LI value")) v.reset();
                load_words_ = load_immediate_fixed(s.word, static_cast<uint32_t>(v.value_or(0)));
            }
            return load_words_[s.part];
        }
        case piece::fill: break;
    }
    return 0;
}

uint32_t assembler::data_value(const statement& s, std::string_view text, const char* what) {
    auto v = value(s, text);
    if (v && !in_range(s.line, text, *v, INT32_MIN, UINT32_MAX, what)) v.reset();
    return static_cast<uint32_t>(v.value_or(0));
}

uint32_t assembler::encode(const statement& s) {
    uint32_t word = base_word(*s.form);
    auto list = operand_list(s.form->layout);
    for (size_t i = 0; i < list.size(); ++i) word |= field(s, list[i], s.operands[i]);
    return word;
}

uint32_t assembler::field(const statement& s, operand kind, std::string_view text) {
    const int line = s.line;
    switch (kind) {
        case operand::rs: return word_fields::rs.place(reg(line, text));
        case operand::rt: return word_fields::rt.place(reg(line, text));
        case operand::rd: return word_fields::rd.place(reg(line, text));
        case operand::imm: return immediate(s, text);
        case operand::cimm: {
            auto v = value(s, text);
            if (!v || !in_range(line, text, *v, -32 - s.bias, 31 - s.bias, "constant")) return 0;
            return word_fields::cimm.place(static_cast<uint32_t>(*v + s.bias));
        }
        case operand::target: {
            auto v = value(s, text);
            if (!v) return 0;
            int64_t displacement = displacement_to(*v, s.address);
            if (displacement < INT16_MIN || displacement > INT16_MAX) {
                error(line, text,
                      "displacement " + std::to_string(displacement) + " to " + std::string(text) +
                          " does not fit 16 bits (-32768 to 32767)");
                return 0;
            }
            return word_fields::imm.place(static_cast<uint32_t>(displacement));
        }
        case operand::offset_base: {
            // The base is the parenthesized register that ends the operand.
            size_t open = text.empty() || text.back() != ')' ? std::string_view::npos : text.rfind('(');
            if (open == std::string_view::npos) {
                error(line, text, "expected imm(rs), got " + in_quotes(text));
                return 0;
            }
            std::string_view offset = trimmed(text.substr(0, open));
            std::string_view base = text.substr(open + 1, text.size() - open - 2);
            return (offset.empty() ? 0 : immediate(s, offset)) | word_fields::rs.place(reg(line, base));
        }
        case operand::shift_amount: {
            auto v = value(s, text);
            if (!v || !in_range(line, text, *v, 0, 31, "shift amount")) return 0;
            // Bits 4..2 raise the group's first function code by n >> 2,
            // bits 1..0 hold n & 3.
            return static_cast<uint32_t>(*v);
        }
    }
    return 0;
}

unsigned assembler::reg(int line, std::string_view text) {
    text = trimmed(text);
    auto r = parse_register(text);
    if (!r) {
        error(line, text, "expected a register (r0 to r63), got " + in_quotes(text));
        return 0;
    }
    if (*r > 63) {
        error(line, text, "register " + std::string(text) + " out of range (r0 to r63)");
        return 0;
    }
    return *r;
}

uint32_t assembler::immediate(const statement& s, std::string_view text) {
    auto v = value(s, text);
    if (!v || !in_range(s.line, text, *v, INT16_MIN, INT16_MAX, "immediate")) return 0;
    return word_fields::imm.place(static_cast<uint32_t>(*v));
}

void assembler::make_map() {
    for (const symbol& s : symbols_)
        if (s.state == symbol::done && !s.local) out_.map.symbols.push_back({s.name, s.value, s.kind});
    for (const statement& s : statements_) {
        if (stopped_) return;
        if (!s.data) continue;
        const uint32_t words = s.kind == piece::fill ? s.count : 1;
        auto& ranges = out_.map.ranges;
        if (!ranges.empty() && ranges.back().kind == s.range &&
            ranges.back().start + ranges.back().length == s.address)
            ranges.back().length += words;
        else
            ranges.push_back({s.address, words, s.range});
    }
}

void assembler::make_line_map() {
    auto& map = out_.map;
    // Each file, and each file that .loc names, is one source entry (a file
    // included twice too), numbered as it first gives words.
    std::unordered_map<std::string, uint32_t> numbers;
    auto number_of = [&](const std::string& path, std::optional<image_stamp> stamp) {
        auto [at, added] = numbers.emplace(path, static_cast<uint32_t>(map.sources.size()));
        if (added) map.sources.push_back({path, stamp});
        return at->second;
    };
    std::vector<int> file_numbers(files_.size(), -1);  // of each file record, once known
    std::vector<int> loc_numbers(locs_.size(), -1);
    for (const statement& s : statements_) {
        const uint32_t words = s.kind == piece::fill ? s.count : 1;
        if (words == 0) continue;
        uint32_t file, number;
        if (s.loc < 0 && !options_.own_lines) continue;
        if (s.loc >= 0) {
            const loc_record& loc = locs_[static_cast<size_t>(s.loc)];
            int& known = loc_numbers[static_cast<size_t>(s.loc)];
            if (known < 0) known = static_cast<int>(number_of(loc.file, std::nullopt));
            file = static_cast<uint32_t>(known);
            number = static_cast<uint32_t>(loc.line);
        } else {
            // The words of a macro come from the line that used it.
            int line = s.line;
            for (int c = lines_[static_cast<size_t>(line)].context;
                 c >= 0 && contexts_[static_cast<size_t>(c)].macro;
                 c = lines_[static_cast<size_t>(line)].context)
                line = contexts_[static_cast<size_t>(c)].line;
            const line_record& l = lines_[static_cast<size_t>(line)];
            int& known = file_numbers[static_cast<size_t>(l.file)];
            const file_record& f = files_[static_cast<size_t>(l.file)];
            if (known < 0) known = static_cast<int>(number_of(f.name, stamp_of(f.text)));
            file = static_cast<uint32_t>(known);
            number = static_cast<uint32_t>(l.number);
        }
        auto& lines = map.lines;
        if (!lines.empty() && lines.back().file == file && lines.back().line == number &&
            lines.back().start + lines.back().length == s.address)
            lines.back().length += words;
        else
            lines.push_back({s.address, words, file, number});
    }
}

void assembler::make_listing() {
    std::vector<listing_line> listed;
    listed.reserve(lines_.size());
    for (const line_record& l : lines_)
        listed.push_back({files_[static_cast<size_t>(l.file)].name, l.number, l.text, false, 0, {}});
    // Statements come in the order of their lines; a line without words
    // stands where the next words go.
    size_t next = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const int context = lines_[i].context;
        listed[i].expanded = context >= 0 && contexts_[static_cast<size_t>(context)].macro;
        const uint32_t start = next < statements_.size() ? statements_[next].address : address_;
        uint32_t end = start;
        for (; next < statements_.size() && statements_[next].line == static_cast<int>(i); ++next)
            end = statements_[next].address +
                  (statements_[next].kind == piece::fill ? statements_[next].count : 1);
        listed[i].address = start;
        listed[i].words = std::span<const uint32_t>(out_.words).subspan(start, end - start);
    }
    std::vector<listing_symbol> symbols;
    for (const symbol& s : symbols_)
        if (s.state == symbol::done && !s.local)
            symbols.push_back({s.name, s.value, s.kind, place_of(s.line)});
    out_.listing = source_listing(listed, symbols);
}
