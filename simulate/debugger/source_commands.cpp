// The commands of source lines: list (the source around a place, or the
// disassembly where the map names no lines) and info line.
#include <cstdio>

#include "simulate/debugger/console_commands.h"
#include "simulate/debugger/image_symbols.h"
#include "simulate/debugger/source_lines.h"
#include "simulate/machine.h"

namespace console {

namespace {

constexpr uint32_t lines_listed = 10;

// The lines [first, first + lines_listed) of `file`, the line of pc marked;
// false when the file cannot be read there.
bool list_lines(uint32_t file, uint32_t first) {
    const uint32_t length = source_length(file);
    if (first > length) return false;
    std::optional<source_place> here = source_place_of(static_cast<uint32_t>(pc) & address_mask);
    const uint32_t last = std::min(length, first + lines_listed - 1);
    for (uint32_t line = first; line <= last; ++line) {
        const bool at_pc = here && here->file == file && here->line == line;
        char number[24];
        std::snprintf(number, sizeof number, "%s%5u  ", at_pc ? "=>" : "  ", line);
        print(number + source_text(file, line).value_or(""));
    }
    session.listed_file = file;
    session.listed_up_to = last;
    return true;
}

// The line to list around: of FILE:LINE as written, or of an address.
std::optional<source_place> place_named(std::string_view text, command_error& error) {
    const size_t colon = text.rfind(':');
    if (colon != std::string_view::npos && colon > 0) {
        std::optional<uint32_t> line = read_number(text.substr(colon + 1));
        if (line && have_source_lines()) {
            file_lookup found = source_named(text.substr(0, colon));
            if (!found.file) {
                error = found.error;
                return std::nullopt;
            }
            return source_place{*found.file, *line};
        }
    }
    return std::nullopt;
}

}  // namespace

command_error list_command(std::string_view arguments) {
    arguments = trimmed(arguments);
    // Again with nothing after it: the next lines.
    if (arguments.empty() && session.listed_up_to && session.listed_file) {
        if (!list_lines(*session.listed_file, static_cast<uint32_t>(*session.listed_up_to) + 1))
            return "line " + std::to_string(*session.listed_up_to + 1) + " is past the end of " +
                   source_name(*session.listed_file);
        return {};
    }
    command_error error;
    std::optional<source_place> place = place_named(arguments, error);
    if (!error.empty()) return error;
    uint32_t address = static_cast<uint32_t>(pc) & address_mask;
    if (!place && !arguments.empty()) {
        location named = parse_location(arguments);
        if (!named.error.empty()) return named.error;
        address = named.address;
    }
    if (!place) place = source_place_of(address);
    if (place) {
        const uint32_t first = place->line > lines_listed / 2 ? place->line - lines_listed / 2 : 1;
        if (list_lines(place->file, first)) return {};
        if (!arguments.empty() && arguments.find(':') != std::string_view::npos)
            return "line " + std::to_string(place->line) + " is past the end of " + source_name(place->file);
    }
    // No source to show: the code as memory holds it.
    if (arguments.empty())
        print_listing_around(pc);
    else
        print_listing_near(address);
    return {};
}

command_error info_line(std::string_view arguments) {
    arguments = trimmed(arguments);
    command_error error;
    std::optional<source_place> place = place_named(arguments, error);
    if (!error.empty()) return error;
    if (!have_source_lines()) return "no source lines: the image's map names none";
    if (place) {
        uint32_t found = 0;
        std::optional<uint32_t> address = address_of_line(place->file, place->line, &found);
        const std::string line_of =
            "Line " + std::to_string(place->line) + " of \"" + source_name(place->file) + "\"";
        if (!address) return line_of + " has no code, nor has any line after it";
        if (found != place->line)
            print(line_of + " has no code; line " + std::to_string(found) + " is at address " +
                  address_text(*address));
        else
            print(line_of + " is at address " + address_text(*address));
        return {};
    }
    uint32_t address = static_cast<uint32_t>(pc) & address_mask;
    if (!arguments.empty()) {
        location named = parse_location(arguments);
        if (!named.error.empty()) return named.error;
        address = named.address;
    }
    const line_range* range = image_symbols()->line_at(address);
    if (!range) {
        print("No line of a source for address " + address_text(address));
        return {};
    }
    print("Line " + std::to_string(range->line) + " of \"" + source_name(range->file) + "\" is at address " +
          address_text(range->start) +
          (range->length > 1 ? ", " + std::to_string(range->length) + " words" : std::string()));
    return {};
}

}  // namespace console
