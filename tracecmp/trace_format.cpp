#include "tracecmp/trace_format.h"

#include <cstring>

#include "files/quoted_text.h"
#include "isa/program_image.h"

namespace {

const char* const names[trace_fields] = {"count", "pc", "word", "disassembly", "effect"};

bool decimal(std::string_view text, uint64_t limit, uint64_t& value) {
    if (text.empty() || text.size() > 20) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return true;
}

// "0x" and exactly `digits` hex digits, either case.
bool hex(std::string_view text, size_t digits, uint32_t& value) {
    if (text.size() != digits + 2 || text[0] != '0' || text[1] != 'x') return false;
    value = 0;
    for (char c : text.substr(2)) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
        if (d < 0) return false;
        value = value << 4 | static_cast<uint32_t>(d);
    }
    return true;
}

bool address(std::string_view text, uint32_t& value) {
    uint64_t n;
    if (!decimal(text, memory_words - 1, n)) return false;
    value = static_cast<uint32_t>(n);
    return true;
}

bool read_item(std::string_view text, effect_item& item) {
    size_t equals = text.find('=');
    if (equals == std::string_view::npos) return false;
    std::string_view name = text.substr(0, equals), value = text.substr(equals + 1);
    item = {effect_item::reg, 0, 0, text};
    if (name.size() >= 2 && name[0] == 'r') {
        uint64_t n;
        item.key = decimal(name.substr(1), 63, n) ? static_cast<uint32_t>(n) : 64;
        return item.key < 64 && (name[1] != '0' || name.size() == 2) && hex(value, 8, item.value);
    }
    if (name.size() > 5 && name.substr(0, 4) == "mem[" && name.back() == ']') {
        item.kind = effect_item::mem;
        return address(name.substr(4, name.size() - 5), item.key) && hex(value, 8, item.value);
    }
    if (name == "taken") {
        item.kind = effect_item::taken;
        item.value = value == "yes";
        return value == "yes" || value == "no";
    }
    if (name == "jump") {
        item.kind = effect_item::jump;
        return address(value, item.value);
    }
    if (name == "get" || name == "put") {
        item.kind = name == "get" ? effect_item::get : effect_item::put;
        item.value = 0x100;
        return value == (name == "get" ? "EOF" : "failed") || hex(value, 2, item.value);
    }
    return false;
}

}  // namespace

const char* field_name(trace_field field) { return names[static_cast<int>(field)]; }

std::optional<trace_field> field_named(std::string_view name) {
    for (int i = 0; i < trace_fields; ++i)
        if (name == names[i]) return static_cast<trace_field>(i);
    return std::nullopt;
}

std::optional<trace_layout> layout_of(std::string_view first, std::string& error) {
    int columns = 1;
    for (char c : first) columns += c == '\t';
    using F = trace_field;
    trace_layout layout;
    layout.columns = columns;
    auto set = [&](std::initializer_list<trace_field> fields) {
        for (trace_field f : fields) layout.has[static_cast<int>(f)] = true;
    };
    uint32_t value;
    size_t tab = first.find('\t');
    std::string_view second = first.substr(tab + 1, first.find('\t', tab + 1) - tab - 1);
    switch (columns) {
        case 5: set({F::count, F::pc, F::word, F::disassembly, F::effect}); return layout;
        case 3: set({F::pc, F::word, F::effect}); return layout;
        case 4:
            // COUNT PC WORD EFFECT or PC WORD DISASSEMBLY EFFECT: the word is
            // the second column in the second form.
            if (hex(second, 8, value))
                set({F::pc, F::word, F::disassembly, F::effect});
            else
                set({F::count, F::pc, F::word, F::effect});
            return layout;
    }
    error = std::to_string(columns) +
            " columns: a trace line has five separated by tabs (count, pc, word, disassembly, effect), "
            "or three or four without the count or the disassembly";
    return std::nullopt;
}

bool split_columns(std::string_view line, const trace_layout& layout, trace_columns& columns,
                   std::string& error) {
    std::array<std::string_view, trace_fields> present;
    int found = 0;
    const char* end = line.data() + line.size();
    for (const char* start = line.data();; ++found) {
        const char* tab =
            static_cast<const char*>(std::memchr(start, '\t', static_cast<size_t>(end - start)));
        if (found < trace_fields) present[found] = {start, static_cast<size_t>((tab ? tab : end) - start)};
        if (!tab) break;
        start = tab + 1;
    }
    if (++found != layout.columns) {
        error = std::to_string(found) + " columns where the first line has " + std::to_string(layout.columns);
        return false;
    }
    for (int i = 0, next = 0; i < trace_fields; ++i)
        columns[i] = layout.has[i] ? present[next++] : std::string_view{};
    return true;
}

bool read_record(const trace_columns& columns, const trace_layout& layout, trace_record& record,
                 std::string& error) {
    using F = trace_field;
    auto column = [&](trace_field f) { return columns[static_cast<int>(f)]; };
    auto bad = [&](trace_field f, const char* wanted) {
        error = std::string(field_name(f)) + " " + quoted_text(column(f)) + " is not " + wanted;
        return false;
    };
    if (layout.has[static_cast<int>(F::count)] &&
        (!decimal(column(F::count), UINT64_MAX, record.count) || record.count == 0))
        return bad(F::count, "a count from 1");
    if (!address(column(F::pc), record.pc)) return bad(F::pc, "an address from 0 to 1048575");
    if (!hex(column(F::word), 8, record.word)) return bad(F::word, "a word (0x and eight hex digits)");
    record.disassembly = column(F::disassembly);
    record.effect_items = 0;
    std::string_view effect = column(F::effect);
    for (size_t at = 0; at < effect.size();) {
        size_t blank = std::min(effect.find(' ', at), effect.size());
        std::string_view text = effect.substr(at, blank - at);
        if (record.effect_items == most_effect_items ||
            !read_item(text, record.effect[record.effect_items])) {
            error = "effect item " + quoted_text(text) +
                    " is none of rN=0x........, mem[A]=0x........, taken=yes|no, jump=A, get=0x..|EOF, "
                    "put=0x..|failed";
            return false;
        }
        ++record.effect_items;
        at = blank + 1;
        if (at == effect.size()) return bad(F::effect, "a list of items separated by single blanks");
    }
    return true;
}

std::string item_place(const effect_item& item) {
    switch (item.kind) {
        case effect_item::reg: return "r" + std::to_string(item.key);
        case effect_item::mem: return "mem[" + std::to_string(item.key) + "]";
        case effect_item::taken: return "taken";
        case effect_item::jump: return "jump";
        case effect_item::get: return "get";
        case effect_item::put: return "put";
    }
    return "";
}

std::string_view item_value(const effect_item& item) { return item.text.substr(item.text.find('=') + 1); }
