// The symbol map's text, both ways, its lookups and the image stamp.
#include "isa/symbol_map.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "isa/abi.h"
#include "isa/program_image.h"

namespace {

constexpr std::string_view symbol_kinds[] = {"code", "data", "constant"};
constexpr std::string_view data_kinds[] = {"word", "float", "ascii", "space"};

template <typename Kind, size_t count>
std::optional<Kind> kind_named(std::string_view name, const std::string_view (&names)[count]) {
    for (size_t i = 0; i < count; ++i)
        if (names[i] == name) return static_cast<Kind>(i);
    return std::nullopt;
}

std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t at = 0;
    for (;;) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) return fields;
        size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        fields.push_back(line.substr(at, end - at));
        at = end;
    }
}

template <typename Number>
std::optional<Number> number(std::string_view text, int base = 10) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<uint32_t> hex_word(std::string_view text) {
    if (text.size() != 10 || text.substr(0, 2) != "0x") return std::nullopt;
    return number<uint32_t>(text.substr(2), 16);
}

// A field of the map as a message quotes it: bytes other than printable
// ASCII as \xNN, at most 40 of them, so that a file that is no map shows
// as text.
std::string quoted(std::string_view field) {
    constexpr size_t shown = 40;
    std::string text = "'";
    for (unsigned char c : field.substr(0, shown)) {
        if (c >= ' ' && c < 0x7F && c != '\'' && c != '\\') {
            text += static_cast<char>(c);
        } else {
            static constexpr char digits[] = "0123456789ABCDEF";
            text += {'\\', 'x', digits[c >> 4], digits[c & 0xF]};
        }
    }
    return text + (field.size() > shown ? "...'" : "'");
}

// Reads one line into the map; an error message, or empty.
std::string read_line(const std::vector<std::string_view>& fields, symbol_map& map) {
    const std::string_view keyword = fields[0];
    if (keyword == "image") {
        if (fields.size() != 3) return "expected 'image BYTES CHECKSUM'";
        auto bytes = number<uint32_t>(fields[1]);
        auto checksum = hex_word(fields[2]);
        if (!bytes || !checksum)
            return "expected 'image BYTES CHECKSUM' (CHECKSUM as 0x and eight hex digits)";
        if (map.image) return "a second image line";
        map.image = image_stamp{*bytes, *checksum};
        return "";
    }
    if (keyword == "symbol") {
        if (fields.size() != 4) return "expected 'symbol NAME VALUE KIND'";
        if (!is_symbol_name(fields[1])) return quoted(fields[1]) + " is not a name";
        auto value = number<int64_t>(fields[2]);
        auto kind = kind_named<symbol_kind>(fields[3], symbol_kinds);
        if (!value) return "value " + quoted(fields[2]) + " is not a decimal number";
        if (!kind) return "kind " + quoted(fields[3]) + " is not code, data or constant";
        if (*kind != symbol_kind::constant && (*value < 0 || *value > memory_words))
            return "label address " + std::string(fields[2]) + " outside the memory";
        if (map.find(fields[1])) return "a second symbol '" + std::string(fields[1]) + "'";
        map.symbols.push_back({std::string(fields[1]), *value, *kind});
        return "";
    }
    if (keyword == "data") {
        if (fields.size() != 4) return "expected 'data START LENGTH KIND'";
        auto start = number<uint32_t>(fields[1]);
        auto length = number<uint32_t>(fields[2]);
        auto kind = kind_named<data_kind>(fields[3], data_kinds);
        if (!start || !length || *length == 0) return "expected 'data START LENGTH KIND' with LENGTH above 0";
        if (!kind) return "kind " + quoted(fields[3]) + " is not word, float, ascii or space";
        if (*start > memory_words || *length > memory_words - *start) return "range outside the memory";
        if (!map.ranges.empty() && *start < map.ranges.back().start + map.ranges.back().length)
            return "range overlaps or precedes the one before it";
        map.ranges.push_back({*start, *length, *kind});
        return "";
    }
    return "unknown entry " + quoted(keyword);
}

}  // namespace

bool is_name_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_identifier(std::string_view text) {
    if (text.empty() || (text.front() >= '0' && text.front() <= '9')) return false;
    return std::all_of(text.begin(), text.end(), is_name_character);
}

bool is_symbol_name(std::string_view text) {
    if (!is_identifier(text)) return false;
    bool register_spelling =
        text.size() >= 2 && (text[0] == 'r' || text[0] == 'R') &&
        std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return !register_spelling && !abi_register(text);
}

std::string_view kind_name(symbol_kind kind) { return symbol_kinds[static_cast<size_t>(kind)]; }
std::string_view kind_name(data_kind kind) { return data_kinds[static_cast<size_t>(kind)]; }

const map_symbol* symbol_map::find(std::string_view name) const {
    for (const auto& symbol : symbols)
        if (symbol.name == name) return &symbol;
    return nullptr;
}

const data_range* symbol_map::range_at(uint32_t address) const {
    auto after = std::upper_bound(ranges.begin(), ranges.end(), address,
                                  [](uint32_t a, const data_range& r) { return a < r.start; });
    if (after == ranges.begin()) return nullptr;
    const data_range& range = *(after - 1);
    return address - range.start < range.length ? &range : nullptr;
}

std::map<uint32_t, std::string_view> symbol_map::labels_by_address() const {
    std::map<uint32_t, std::string_view> labels;
    for (const auto& symbol : symbols)
        if (symbol.kind != symbol_kind::constant)
            labels.emplace(static_cast<uint32_t>(symbol.value), symbol.name);
    return labels;
}

image_stamp stamp_of(std::string_view image_bytes) {
    uint32_t hash = 2166136261u;
    for (char c : image_bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return {static_cast<uint32_t>(image_bytes.size()), hash};
}

bool describes(const symbol_map& map, std::string_view image_bytes) {
    return !map.image || *map.image == stamp_of(image_bytes);
}

std::string symbol_map_text(const symbol_map& map) {
    std::string text = "# symbol map: symbol NAME VALUE KIND, data START LENGTH KIND\n";
    char line[64];
    if (map.image) {
        std::snprintf(line, sizeof line, "image %u 0x%08X\n", map.image->bytes, map.image->checksum);
        text += line;
    }
    for (const auto& symbol : map.symbols)
        text += "symbol " + symbol.name + " " + std::to_string(symbol.value) + " " +
                std::string(kind_name(symbol.kind)) + "\n";
    for (const auto& range : map.ranges)
        text += "data " + std::to_string(range.start) + " " + std::to_string(range.length) + " " +
                std::string(kind_name(range.kind)) + "\n";
    return text;
}

namespace {

// The map of `text`, or the number of the first wrong line and what is wrong.
map_reading read_map_text(std::string_view text, int& wrong_line) {
    map_reading reading;
    wrong_line = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++wrong_line;
        std::vector<std::string_view> fields = fields_of(line);
        if (fields.empty() || fields[0].front() == '#') continue;
        std::string error = read_line(fields, reading.map);
        if (!error.empty()) return {{}, error};
    }
    return reading;
}

}  // namespace

map_reading read_symbol_map(std::string_view text) {
    int wrong_line;
    map_reading reading = read_map_text(text, wrong_line);
    if (!reading.error.empty()) reading.error = "line " + std::to_string(wrong_line) + ": " + reading.error;
    return reading;
}

std::string map_path(const std::string& image) { return image + ".map"; }

map_reading read_symbol_map_file(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {{}, "cannot read " + path + ": " + std::strerror(errno)};
    // A map holds a few lines per word of memory at most; the bound stops an
    // endless stream such as /dev/zero.
    constexpr size_t longest_map = size_t{1} << 28;
    std::string text;
    char chunk[1 << 16];
    for (size_t got; text.size() <= longest_map && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, got);
    const bool failed = std::ferror(file);
    const int error = errno;
    std::fclose(file);
    if (failed) return {{}, "cannot read " + path + ": " + std::strerror(error)};
    if (text.size() > longest_map)
        return {{}, "cannot read " + path + ": longer than " + std::to_string(longest_map) + " bytes"};
    int wrong_line;
    map_reading reading = read_map_text(text, wrong_line);
    if (!reading.error.empty())
        reading.error = path + ":" + std::to_string(wrong_line) + ": " + reading.error;
    return reading;
}

image_map map_of_image(const std::string& image, std::string_view image_bytes,
                       const std::optional<std::string>& named) {
    const std::string path = named.value_or(map_path(image));
    struct stat status;
    if (!named && stat(path.c_str(), &status) != 0) return {};
    map_reading reading = read_symbol_map_file(path);
    if (!reading.error.empty()) return {std::nullopt, reading.error};
    if (!describes(reading.map, image_bytes))
        return {std::nullopt, path + " is the map of another image than " + image};
    return {std::move(reading.map), ""};
}
