// The lines of an instruction trace, as `simulate --trace` writes them
// (simulate/README.md), five columns separated by tabs:
//
//   COUNT  PC  WORD  DISASSEMBLY  EFFECT
//
// and as a board or an RTL simulation writes them, leaving out the columns
// it does not know: COUNT, DISASSEMBLY or both. A file's first line tells
// which columns it has; every line after it must have the same.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class trace_field { count, pc, word, disassembly, effect };
constexpr int trace_fields = 5;

// "count", "pc", "word", "disassembly", "effect".
const char* field_name(trace_field field);
std::optional<trace_field> field_named(std::string_view name);

// The columns of a file, in the order of the full line.
struct trace_layout {
    std::array<bool, trace_fields> has{};
    int columns = 0;
    bool operator==(const trace_layout&) const = default;
};

// The layout that the line `first` shows: five columns, three (pc, word,
// effect) or four (with the count, or with the disassembly: the column that
// holds the word tells). Nullopt, with the reason in `error`, when it fits
// none.
std::optional<trace_layout> layout_of(std::string_view first, std::string& error);

// A line cut into its columns; a column the layout lacks stays empty.
using trace_columns = std::array<std::string_view, trace_fields>;
bool split_columns(std::string_view line, const trace_layout& layout, trace_columns& columns,
                   std::string& error);

// One item of EFFECT: rN=0x........, mem[A]=0x........, taken=yes|no,
// jump=A, get=0x..|EOF, put=0x..|failed.
struct effect_item {
    enum kind_t { reg, mem, taken, jump, get, put } kind;
    uint32_t key;    // the register number or the memory address; 0 for the others
    uint32_t value;  // the word, the address, the byte; yes 1, no 0; EOF and failed 0x100
    std::string_view text;
    bool same_place(const effect_item& other) const { return kind == other.kind && key == other.key; }
    bool operator==(const effect_item& other) const { return same_place(other) && value == other.value; }
};

constexpr int most_effect_items = 4;

struct trace_record {
    uint64_t count = 0;
    uint32_t pc = 0, word = 0;
    std::string_view disassembly;
    std::array<effect_item, most_effect_items> effect{};
    int effect_items = 0;
};

// The values of the columns, each checked against the format; false, with
// the reason in `error`, when one is malformed.
bool read_record(const trace_columns& columns, const trace_layout& layout, trace_record& record,
                 std::string& error);

// The name of an item's place ("r5", "mem[100]", "taken") and its value as
// the trace writes it.
std::string item_place(const effect_item& item);
std::string_view item_value(const effect_item& item);
