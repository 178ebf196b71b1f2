// Writing and reading a report's words.
#include "profile/profile_words.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "isa/program_image.h"

namespace {

constexpr std::string_view heading = "Words: the counts of every word that counted any";
constexpr std::string_view columns = "   address   executions       FERR      PFERR       LERR";
constexpr std::string_view cycles_column = "     cycles";

std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    for (size_t at = 0; at < line.size();) {
        const size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        const size_t end = std::min(line.find_first_of(" \t", start), line.size());
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

bool number(std::string_view text, uint64_t& value, int base = 10) {
    if (base == 16) {
        if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
        text.remove_prefix(2);
    }
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string words_section(const run_profile& profile) {
    const bool timed = profile.clock_mhz.has_value();
    std::string text = std::string(heading) + "\n\n" + std::string(columns) +
                       (timed ? std::string(cycles_column) : "") + "\n";
    for (const profile_word& w : profile.words) {
        char line[160];
        int n = std::snprintf(line, sizeof line,
                              "%10" PRIu32 " %12" PRIu64 " %10" PRIu64 " %10" PRIu64 " %10" PRIu64, w.address,
                              w.executions, w.ferr, w.pferr, w.lerr);
        if (timed) n += std::snprintf(line + n, sizeof line - n, " %10" PRIu64, w.cycles);
        text.append(line, static_cast<size_t>(n)).push_back('\n');
    }
    return text;
}

profile_reading read_profile_words(std::string_view text) {
    profile_reading read;
    int line_number = 0;
    enum { header, blank, names, words } part = header;
    size_t expected_fields = 5;
    bool in_header = true;  // the lines before the first blank one
    const auto fail = [&](const std::string& what) {
        read.error = "line " + std::to_string(line_number) + ": " + what;
        return read;
    };
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++line_number;
        const std::vector<std::string_view> fields = fields_of(line);
        switch (part) {
            case header:
                if (fields.empty()) in_header = false;
                if (line == heading) {
                    part = blank;
                } else if (in_header && fields.size() == 3 && fields[0] == "image") {
                    uint64_t bytes, checksum;
                    if (!number(fields[1], bytes) || bytes > UINT32_MAX || !number(fields[2], checksum, 16) ||
                        checksum > UINT32_MAX)
                        return fail("an image line is 'image BYTES 0xCHECKSUM'");
                    read.image = image_stamp{static_cast<uint32_t>(bytes), static_cast<uint32_t>(checksum)};
                } else if (in_header && fields.size() == 2 && fields[0] == "TOTAL") {
                    if (!number(fields[1], read.total)) return fail("TOTAL is not a count");
                }
                break;
            case blank:
                if (!fields.empty()) return fail("a blank line should follow the heading of the words");
                part = names;
                break;
            case names:
                if (line == columns) {
                    expected_fields = 5;
                } else if (line == std::string(columns) + std::string(cycles_column)) {
                    expected_fields = 6;
                    read.has_cycles = true;
                } else {
                    return fail("not the columns of the words");
                }
                part = words;
                break;
            case words: {
                if (fields.empty()) continue;
                if (fields.size() != expected_fields)
                    return fail("a word's line has " + std::to_string(expected_fields) + " counts");
                uint64_t values[6] = {};
                for (size_t i = 0; i < fields.size(); ++i)
                    if (!number(fields[i], values[i]))
                        return fail("'" + std::string(fields[i]) + "' is not a count");
                if (values[0] >= memory_words)
                    return fail("address " + std::to_string(values[0]) + " lies outside the memory");
                if (!read.words.empty() && values[0] <= read.words.back().address)
                    return fail("the addresses are not ascending");
                read.words.push_back({static_cast<uint32_t>(values[0]), values[1], values[2], values[3],
                                      values[4], values[5]});
                break;
            }
        }
    }
    if (part != words) {
        ++line_number;
        return fail(part == header ? "no words section (\"" + std::string(heading) + "\")"
                                   : "the words section ends early");
    }
    return read;
}
