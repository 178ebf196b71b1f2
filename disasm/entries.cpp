#include "disasm/entries.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "disasm/disassembler.h"
#include "isa/float_decimal.h"

namespace {

constexpr uint32_t longest_text = 16;

class entry_maker {
public:
    entry_maker(const std::vector<uint32_t>& code, uint32_t end, const symbol_map* map, listing_style style)
        : code_(code), end_(end), map_(map), style_(style) {
        if (!map) return;
        names_ = map->labels_by_address();
        for (const auto& symbol : map->symbols)
            if (symbol.kind != symbol_kind::constant)
                labels_.emplace(static_cast<uint32_t>(symbol.value), symbol.name);
    }

    std::vector<listing_entry> entries(uint32_t first) {
        std::vector<listing_entry> result;
        for (uint32_t address = first; address < end_;) {
            add_labels(result, address);
            listing_entry entry = entry_at(address);
            address += entry.count;
            result.push_back(std::move(entry));
        }
        if (end_ == code_.size()) add_labels(result, end_);
        return result;
    }

private:
    void add_labels(std::vector<listing_entry>& result, uint32_t address) const {
        auto [from, to] = labels_.equal_range(address);
        for (auto it = from; it != to; ++it) result.push_back({address, 0, std::string(it->second) + ":"});
    }

    // Where the run that starts at `address` must end: at the range's end,
    // at the next label or at the end of the entries.
    uint32_t run_end(uint32_t address, const data_range& range) const {
        uint32_t end = std::min<uint64_t>(end_, uint64_t{range.start} + range.length);
        auto next_label = labels_.upper_bound(address);
        if (next_label != labels_.end()) end = std::min(end, next_label->first);
        return end;
    }

    listing_entry entry_at(uint32_t address) const {
        const uint32_t word = code_[address];
        const data_range* range = map_ ? map_->range_at(address) : nullptr;
        if (!range) return {address, 1, disassemble(word, address, map_ ? &names_ : nullptr, style_)};
        const uint32_t end = run_end(address, *range);
        switch (range->kind) {
            case data_kind::word: return {address, 1, ".word " + hex_word(word)};
            case data_kind::float_word:
                if (auto text = decimal_of_float_word(word)) return {address, 1, ".float " + *text};
                break;
            case data_kind::ascii: {
                std::string text;
                uint32_t count = 0;
                while (address + count < end && count < longest_text && code_[address + count] <= 255) {
                    const uint32_t next = address + count + 1 < end ? code_[address + count + 1] : 0;
                    text += string_character(code_[address + count], next);
                    if (code_[address + count++] == '\n') break;
                }
                if (count) return {address, count, ".ascii \"" + text + "\""};
                break;
            }
            case data_kind::space: {
                uint32_t count = 1;
                while (address + count < end && code_[address + count] == word) ++count;
                return {address, count,
                        ".space " + std::to_string(count) + (word ? ", " + hex_word(word) : "")};
            }
        }
        return {address, 1, ".word " + hex_word(word)};
    }

    const std::vector<uint32_t>& code_;
    const uint32_t end_;
    const symbol_map* map_;
    const listing_style style_;
    address_names names_;
    std::multimap<uint32_t, std::string_view> labels_;
};

}  // namespace

// A character as it stands in a double-quoted string, before `next`; \0
// only where no digit follows that would make it another octal escape.
std::string string_character(uint32_t c, uint32_t next) {
    switch (c) {
        case '\n': return "\\n";
        case '\t': return "\\t";
        case '\r': return "\\r";
        case '\0': return next >= '0' && next <= '7' ? "\\x00" : "\\0";
        case '"': return "\\\"";
        case '\\': return "\\\\";
    }
    if (c >= 32 && c < 127) return std::string(1, static_cast<char>(c));
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", c);
    return text;
}

std::vector<listing_entry> listing_entries(const std::vector<uint32_t>& code, uint32_t first, uint32_t end,
                                           const symbol_map* map, listing_style style) {
    return entry_maker(code, end, map, style).entries(first);
}
