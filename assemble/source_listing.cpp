#include "assemble/source_listing.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A line number (with + for a line of a macro's expansion), an address and
// a word, or blanks where there is none.
std::string columns(const listing_line* line, const uint32_t* address, const uint32_t* word) {
    char text[64];
    if (line)
        std::snprintf(text, sizeof text, "%5d%c ", line->number, line->expanded ? '+' : ' ');
    else
        std::snprintf(text, sizeof text, "%7s", "");
    std::string result = text;
    if (address)
        std::snprintf(text, sizeof text, "%7u  ", *address);
    else
        std::snprintf(text, sizeof text, "%9s", "");
    result += text;
    if (word)
        std::snprintf(text, sizeof text, "%08X  ", *word);
    else
        std::snprintf(text, sizeof text, "%10s", "");
    return result + text;
}

void add_row(std::string& text, std::string row) {
    while (!row.empty() && (row.back() == ' ' || row.back() == '\t')) row.pop_back();
    text += row + "\n";
}

// Every word on a line of its own, except that a run of equal words (a
// .space) shows its first and a line for the rest.
void add_line(std::string& text, const listing_line& line) {
    if (line.words.empty()) return add_row(text, columns(&line, nullptr, nullptr) + std::string(line.text));
    for (size_t i = 0; i < line.words.size();) {
        size_t run = 1;
        while (i + run < line.words.size() && line.words[i + run] == line.words[i]) ++run;
        const uint32_t address = line.address + static_cast<uint32_t>(i);
        add_row(text, columns(i == 0 ? &line : nullptr, &address, &line.words[i]) +
                          (i == 0 ? std::string(line.text) : ""));
        if (run > 2) {
            char rest[96];
            std::snprintf(rest, sizeof rest, "(%zu more words of %08X, to %u)", run - 1, line.words[i],
                          address + static_cast<uint32_t>(run - 1));
            add_row(text, columns(nullptr, nullptr, nullptr) + rest);
            i += run;
        } else {
            ++i;
        }
    }
}

std::string hex_value(int64_t value) {
    char text[24];
    if (value >= INT32_MIN && value <= UINT32_MAX)
        std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(value));
    else
        std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

std::string source_listing(std::span<const listing_line> lines, std::span<const listing_symbol> symbols) {
    std::string text;
    std::string_view file;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A header wherever the lines pass into another file.
        if (i == 0 || lines[i].file != file) {
            file = lines[i].file;
            text += (i == 0 ? "" : "\n") + std::string("==== ") + std::string(file) + "\n";
        }
        add_line(text, lines[i]);
    }

    std::vector<const listing_symbol*> sorted;
    size_t width = 4;
    for (const auto& symbol : symbols) {
        sorted.push_back(&symbol);
        width = std::max(width, symbol.name.size());
    }
    std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a->name < b->name; });
    char row[160];
    text += "\n==== symbols\n";
    std::snprintf(row, sizeof row, "%-*s  %11s  %-10s  %-8s  %s\n", static_cast<int>(width), "name", "value",
                  "hex", "kind", "defined at");
    text += row;
    for (const listing_symbol* symbol : sorted) {
        std::snprintf(row, sizeof row, "%-*s  %11lld  %-10s  %-8s  ", static_cast<int>(width),
                      std::string(symbol->name).c_str(), static_cast<long long>(symbol->value),
                      hex_value(symbol->value).c_str(), std::string(kind_name(symbol->kind)).c_str());
        text += row + symbol->defined_at + "\n";
    }
    return text;
}
