// The source lines of the map, and the sources' texts as read.
#include "simulate/debugger/source_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "simulate/debugger/image_symbols.h"

namespace {

struct read_source {
    bool tried = false;
    std::vector<std::string> lines;
};
std::vector<read_source> sources;

const symbol_map* map() {
    const symbol_map* m = image_symbols();
    return m && !m->lines.empty() ? m : nullptr;
}

const read_source& source(uint32_t file) {
    if (sources.size() < map()->sources.size()) sources.resize(map()->sources.size());
    read_source& s = sources[file];
    if (s.tried) return s;
    s.tried = true;
    const map_source& named = map()->sources[file];
    const std::string path = source_path_for_reading(named.path, image_map_path());
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "simulate: cannot read the source %s: %s\n", path.c_str(), std::strerror(errno));
        return s;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    if (named.stamp && stamp_of(bytes) != *named.stamp)
        std::fprintf(stderr,
                     "simulate: %s has changed since the image was built; its lines may not be the image's\n",
                     path.c_str());
    for (size_t start = 0; start < bytes.size();) {
        size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        s.lines.push_back(std::move(line));
        start = end + 1;
    }
    return s;
}

std::string file_name_of(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

bool have_source_lines() { return map() != nullptr; }

std::optional<source_place> source_place_of(uint32_t address) {
    if (!map()) return std::nullopt;
    const line_range* range = map()->line_at(address);
    if (!range) return std::nullopt;
    return source_place{range->file, range->line};
}

std::string source_name(uint32_t file) {
    if (!map()) return "";
    // The file name alone, unless another source has the same.
    const std::string name = file_name_of(map()->sources[file].path);
    for (uint32_t i = 0; i < map()->sources.size(); ++i)
        if (i != file && file_name_of(map()->sources[i].path) == name) return map()->sources[file].path;
    return name;
}

std::optional<std::string> source_text(uint32_t file, uint32_t line) {
    if (!map() || file >= map()->sources.size() || line == 0) return std::nullopt;
    const read_source& s = source(file);
    if (line > s.lines.size()) return std::nullopt;
    return s.lines[line - 1];
}

uint32_t source_length(uint32_t file) {
    if (!map() || file >= map()->sources.size()) return 0;
    return static_cast<uint32_t>(source(file).lines.size());
}

file_lookup source_named(std::string_view name) {
    if (!map()) return {std::nullopt, "no source lines: the image's map names none"};
    const auto& all = map()->sources;
    // The whole path, else a tail of it after a '/', else the file name alone.
    for (uint32_t i = 0; i < all.size(); ++i)
        if (all[i].path == name) return {i, ""};
    std::optional<uint32_t> found;
    int matches = 0;
    for (uint32_t i = 0; i < all.size(); ++i) {
        const std::string& path = all[i].path;
        const bool tail = path.size() > name.size() &&
                          path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                          path[path.size() - name.size() - 1] == '/';
        if (tail || file_name_of(path) == name) {
            found = i;
            ++matches;
        }
    }
    if (matches == 1) return {found, ""};
    if (matches > 1)
        return {std::nullopt,
                "'" + std::string(name) + "' names more than one source; give more of its path"};
    return {std::nullopt, "no source '" + std::string(name) + "' in the image's map"};
}

std::optional<uint32_t> address_of_line(uint32_t file, uint32_t line, uint32_t* found) {
    if (!map()) return std::nullopt;
    // The lowest address of the nearest line at or after `line` with words.
    std::optional<uint32_t> best_line, best_address;
    for (const line_range& range : map()->lines) {
        if (range.file != file || range.line < line) continue;
        if (!best_line || range.line < *best_line ||
            (range.line == *best_line && range.start < *best_address)) {
            best_line = range.line;
            best_address = range.start;
        }
    }
    if (found && best_line) *found = *best_line;
    return best_address;
}

std::optional<std::string> source_line_at(uint32_t address) {
    std::optional<source_place> place = source_place_of(address);
    if (!place) return std::nullopt;
    std::optional<std::string> text = source_text(place->file, place->line);
    if (!text) return std::nullopt;
    return source_name(place->file) + ":" + std::to_string(place->line) + ": " + *text;
}

void forget_sources() { sources.clear(); }
