// The symbol map's text, both ways, its lookups and the image stamp.
#include "isa/symbol_map.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

// The blank-separated fields of a line: no entry has more than five, so
// the first six are kept and the rest only counted.
class line_fields {
public:
    explicit line_fields(std::string_view line) {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        for (size_t at = 0;;) {
            while (at < line.size() && blank(line[at])) ++at;
            if (at == line.size()) return;
            size_t end = at;
            while (end < line.size() && !blank(line[end])) ++end;
            if (count_ < kept) fields_[count_] = line.substr(at, end - at);
            ++count_;
            at = end;
        }
    }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view operator[](size_t i) const { return fields_[i]; }

private:
    static constexpr size_t kept = 6;
    std::array<std::string_view, kept> fields_{};
    size_t count_ = 0;
};

// The names of the symbols read so far, for finding a second definition: an
// open-addressing table of each name's hash beside its index into the
// symbols, so that a map of a million labels reads in a few look-ups each,
// with no allocation per name and a name compared only when its hash is.
class name_index {
public:
    explicit name_index(const std::vector<map_symbol>& symbols) : symbols_(symbols) {}
    // False when `name` is there already; otherwise it is, as symbol `index`.
    bool insert(std::string_view name, uint32_t index) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        const uint32_t hash = stamp_of(name).checksum;
        for (size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            slot& s = slots_[at];
            if (s.index == 0) {
                s = {hash, index + 1};
                ++used_;
                return true;
            }
            if (s.hash == hash && symbols_[s.index - 1].name == name) return false;
        }
    }

private:
    struct slot {
        uint32_t hash;
        uint32_t index;  // of the symbol, plus 1; 0 for an empty slot
    };
    void grow() {
        std::vector<slot> old = std::move(slots_);
        slots_.assign(std::max<size_t>(64, 2 * old.size()), slot{0, 0});
        for (const slot& s : old) {
            if (s.index == 0) continue;
            size_t at = s.hash & (slots_.size() - 1);
            while (slots_[at].index != 0) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = s;
        }
    }
    const std::vector<map_symbol>& symbols_;
    std::vector<slot> slots_;
    size_t used_ = 0;
};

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

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A path of a source entry, double-quoted: "\\", "\"" and "\xNN" stand for
// the byte, every other byte is itself but for control characters.
std::optional<std::string> unquoted_path(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::string path;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < ' ' || c == 0x7F || c == '"') return std::nullopt;
        if (c != '\\') {
            path += static_cast<char>(c);
            continue;
        }
        if (i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
            path += text[++i];
            continue;
        }
        const int high = i + 3 < text.size() && text[i + 1] == 'x' ? hex_digit(text[i + 2]) : -1;
        const int low = high >= 0 ? hex_digit(text[i + 3]) : -1;
        if (low < 0) return std::nullopt;
        path += static_cast<char>(high << 4 | low);
        i += 3;
    }
    return path;
}

std::string quoted_path(std::string_view path) {
    std::string text = "\"";
    for (unsigned char c : path) {
        if (c == '\\' || c == '"') {
            text += {'\\', static_cast<char>(c)};
        } else if (c >= ' ' && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            static constexpr char digits[] = "0123456789ABCDEF";
            text += {'\\', 'x', digits[c >> 4], digits[c & 0xF]};
        }
    }
    return text + "\"";
}

// What reading a map keeps besides the map: its format, and the names seen
// so far (views into the map's text), so that a second definition is found
// at once and reading stays linear in the map's length.
struct map_reader {
    symbol_map& map;
    int format = 1;
    bool first_entry = true;
    name_index names{map.symbols};

    std::string source_entry(std::string_view line);
    // Reads one line into the map; an error message, or empty.
    std::string entry(std::string_view line, const line_fields& fields);
};

std::string map_reader::source_entry(std::string_view line) {
    const size_t quote = line.find('"');
    const line_fields fields(line.substr(0, quote == std::string_view::npos ? line.size() : quote));
    const char* usage = "expected 'source N BYTES CHECKSUM \"PATH\"' or 'source N - \"PATH\"'";
    if (quote == std::string_view::npos || (fields.size() != 3 && fields.size() != 4)) return usage;
    map_source file;
    const auto n = number<uint32_t>(fields[1]);
    if (fields.size() == 4) {
        auto bytes = number<uint32_t>(fields[2]);
        auto checksum = hex_word(fields[3]);
        if (!bytes || !checksum) return usage;
        file.stamp = image_stamp{*bytes, *checksum};
    } else if (fields[2] != "-") {
        return usage;
    }
    const size_t last = line.find_last_not_of(" \t\r");
    const auto path = unquoted_path(line.substr(quote, last + 1 - quote));
    if (!path) return "the path of a source must be double-quoted, \\\\, \\\" and \\xNN escaped";
    if (n != map.sources.size() + 1)
        return "expected source number " + std::to_string(map.sources.size() + 1) + ", got " +
               quoted(fields[1]);
    file.path = *path;
    map.sources.push_back(std::move(file));
    return "";
}

std::string map_reader::entry(std::string_view line, const line_fields& fields) {
    const std::string_view keyword = fields[0];
    const bool first = first_entry;
    first_entry = false;
    if (keyword == "map") {
        if (!first) return "the 'map' entry must come first";
        auto n = fields.size() == 2 ? number<int>(fields[1]) : std::nullopt;
        if (!n || *n < 1) return "expected 'map FORMAT'";
        if (*n > symbol_map_format)
            return "a map of format " + std::to_string(*n) + ", newer than this program reads (1 to " +
                   std::to_string(symbol_map_format) + ")";
        format = *n;
        return "";
    }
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
        if (!names.insert(fields[1], static_cast<uint32_t>(map.symbols.size())))
            return "a second symbol '" + std::string(fields[1]) + "'";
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
    if ((keyword == "source" || keyword == "line") && format < 2)
        return "a '" + std::string(keyword) + "' entry needs a map of format 2 ('map 2' first)";
    if (keyword == "source") return source_entry(line);
    if (keyword == "line") {
        if (fields.size() != 5) return "expected 'line START LENGTH N LINE'";
        auto start = number<uint32_t>(fields[1]);
        auto length = number<uint32_t>(fields[2]);
        auto file = number<uint32_t>(fields[3]);
        auto number_of_line = number<uint32_t>(fields[4]);
        if (!start || !length || *length == 0 || !file || !number_of_line || *number_of_line == 0)
            return "expected 'line START LENGTH N LINE' with LENGTH and LINE above 0";
        if (*file == 0 || *file > map.sources.size())
            return "line of source " + std::string(fields[3]) + ", which no source entry before it names";
        if (*start > memory_words || *length > memory_words - *start) return "range outside the memory";
        if (!map.lines.empty() && *start < map.lines.back().start + map.lines.back().length)
            return "line range overlaps or precedes the one before it";
        map.lines.push_back({*start, *length, *file - 1, *number_of_line});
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
    // No ABI name is longer than four letters ("zero").
    return !register_spelling && (text.size() > 4 || !abi_register(text));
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

const line_range* symbol_map::line_at(uint32_t address) const {
    auto after = std::upper_bound(lines.begin(), lines.end(), address,
                                  [](uint32_t a, const line_range& r) { return a < r.start; });
    if (after == lines.begin()) return nullptr;
    const line_range& range = *(after - 1);
    return address - range.start < range.length ? &range : nullptr;
}

std::map<uint32_t, std::string_view> symbol_map::labels_by_address() const {
    std::map<uint32_t, std::string_view> labels;
    for (const auto& symbol : symbols)
        if (symbol.kind != symbol_kind::constant)
            // Labels mostly come in ascending order of address: then each
            // one goes in at the end without a search.
            labels.emplace_hint(labels.end(), static_cast<uint32_t>(symbol.value), symbol.name);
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
    std::string text =
        "# symbol map (isa/symbol_map.h): symbol NAME VALUE KIND, data START LENGTH KIND,\n"
        "# source N BYTES CHECKSUM \"PATH\", line START LENGTH N LINE\n"
        "map " +
        std::to_string(symbol_map_format) + "\n";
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
    for (size_t i = 0; i < map.sources.size(); ++i) {
        const map_source& file = map.sources[i];
        if (file.stamp)
            std::snprintf(line, sizeof line, "source %zu %u 0x%08X ", i + 1, file.stamp->bytes,
                          file.stamp->checksum);
        else
            std::snprintf(line, sizeof line, "source %zu - ", i + 1);
        text += line + quoted_path(file.path) + "\n";
    }
    for (const auto& range : map.lines) {
        std::snprintf(line, sizeof line, "line %u %u %u %u\n", range.start, range.length, range.file + 1,
                      range.line);
        text += line;
    }
    return text;
}

namespace {

// The map of `text`, or the number of the first wrong line and what is wrong.
map_reading read_map_text(std::string_view text, int& wrong_line) {
    map_reading reading;
    map_reader reader{reading.map};
    // Most lines of a long map are symbols: room for one a line saves
    // copying them all over as they come.
    reading.map.symbols.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
    wrong_line = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++wrong_line;
        const line_fields fields(line);
        if (fields.empty() || fields[0].front() == '#') continue;
        std::string error = reader.entry(line, fields);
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

namespace {

const char* file_type(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

}  // namespace

map_reading read_symbol_map_file(const std::string& path, bool regular_only) {
    // Opened without waiting, so that a FIFO is looked at before anything
    // is read from it; a regular file reads the same either way.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | (regular_only ? O_NONBLOCK : 0));
    if (fd < 0) return {{}, "cannot read " + path + ": " + std::strerror(errno)};
    struct stat status;
    if (regular_only && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(fd);
        return {{}, path + " is not a regular file (" + file_type(status.st_mode) + ")"};
    }
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return {{}, "cannot read " + path + ": " + std::strerror(errno)};
    }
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

void relate_source_paths(symbol_map& map, const std::string& map_file) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::absolute(fs::path(map_file), error).parent_path();
    if (error) return;
    for (map_source& file : map.sources) {
        if (file.path.empty() || file.path.front() == '<') continue;  // no file: "<command line>"
        const fs::path absolute = fs::absolute(fs::path(file.path), error).lexically_normal();
        if (error) continue;
        const fs::path relative = absolute.lexically_relative(folder);
        file.path = (relative.empty() ? absolute : relative).string();
    }
}

std::string source_path_for_reading(const std::string& path, const std::string& map_file) {
    namespace fs = std::filesystem;
    if (fs::path(path).is_absolute()) return path;
    return (fs::path(map_file).parent_path() / path).string();
}

image_map map_of_image(const std::string& image, std::string_view image_bytes,
                       const std::optional<std::string>& named) {
    const std::string path = named.value_or(map_path(image));
    struct stat status;
    if (!named && stat(path.c_str(), &status) != 0) return {};
    map_reading reading = read_symbol_map_file(path, !named);
    if (!reading.error.empty()) return {std::nullopt, reading.error};
    if (!describes(reading.map, image_bytes))
        return {std::nullopt, path + " is the map of another image than " + image};
    return {std::move(reading.map), ""};
}
