// The counters and the two cache models, and the statistics table printed
// after a run ends normally.
#include "simulate/core/statistics.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "simulate/core/epoch.h"
#include "simulate/machine.h"

int64_t op_count[opcode_count];
int64_t fnct_count[function_count];
uint32_t fcache_tbl[cache_lines];
int64_t fcache_count;
int64_t pfcache_count;
uint32_t lcache_tbl[cache_lines];
int64_t lcache_count;
int64_t taken_branch_count;
int64_t load_use_count;
void (*fetch_miss_hook)(uint32_t address, bool after_jump);

namespace {

void (*tag_change_hook)(uint32_t line, uint32_t old_tag);

}  // namespace

void on_fetch_tag_change(void (*hook)(uint32_t line, uint32_t old_tag)) { tag_change_hook = hook; }

uint32_t fetch_miss(uint32_t from, uint32_t next) {
    const bool sequential = next == from + 1;
    if (next > address_mask) {
        next &= address_mask;
        raise_message(pc_out_of_range_message);
        if (fcache_tbl[cache_line(next)] == next) return next;
    }
    if (!sequential) ++pfcache_count;
    ++fcache_count;
    advance_epoch();
    if (tag_change_hook) tag_change_hook(cache_line(next), fcache_tbl[cache_line(next)]);
    fcache_tbl[cache_line(next)] = next;
    if (fetch_miss_hook) fetch_miss_hook(next, !sequential);
    return next;
}

namespace {

void add_cell(std::string& table, const char* label, int64_t count) {
    char cell[40];
    std::snprintf(cell, sizeof cell, "%-5s : %22" PRId64 "  ", label, count);
    table += cell;
}

void add_blank_cell(std::string& table) { table.append(32, ' '); }

// Moves a cursor to the next entry that has a mnemonic; false when past the end.
template <size_t n>
bool next_label(const std::array<const char*, n>& labels, size_t& cursor) {
    while (++cursor < n)
        if (labels[cursor]) return true;
    return false;
}

}  // namespace

std::string statistics_table() {
    std::string table;
    // Two cursors walk the opcode and function-code tables side by side; the
    // table ends on the line where both have passed their last entry.
    size_t left = SIZE_MAX, right = SIZE_MAX;  // "before the first entry"
    for (;;) {
        if (next_label(op_label, left))
            add_cell(table, op_label[left], op_count[left]);
        else
            add_blank_cell(table);
        if (next_label(fnct_label, right))
            add_cell(table, fnct_label[right], fnct_count[right]);
        else
            add_blank_cell(table);
        table += '\n';
        if (left >= op_label.size() && right >= fnct_label.size()) break;
    }
    int64_t total = 0;
    for (int64_t count : op_count) total += count;
    for (auto [label, count] : {std::pair{"TOTAL", total},
                                {"FERR", fcache_count},
                                {"PFERR", pfcache_count},
                                {"LERR", lcache_count}}) {
        add_cell(table, label, count);
        table += '\n';
    }
    return table;
}

void print_statistics() { std::fputs(statistics_table().c_str(), stdout); }

void reset_statistics() {
    if (tag_change_hook)
        for (uint32_t line = 0; line < cache_lines; ++line) tag_change_hook(line, fcache_tbl[line]);
    std::memset(op_count, 0, sizeof op_count);
    std::memset(fnct_count, 0, sizeof fnct_count);
    std::memset(fcache_tbl, 0, sizeof fcache_tbl);
    std::memset(lcache_tbl, 0, sizeof lcache_tbl);
    fcache_count = pfcache_count = lcache_count = 0;
    taken_branch_count = load_use_count = 0;
    advance_epoch();
}
