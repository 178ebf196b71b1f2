// The image's symbol map, the locations it names and the listing window.
#include "simulate/debugger/image_symbols.h"

#include <algorithm>
#include <cstdio>

#include "disasm/listing.h"
#include "simulate/debugger/source_lines.h"
#include "simulate/machine.h"

namespace {

std::optional<symbol_map> symbols;
std::string map_file;
address_names labels;

// The bytes of the image that memory holds now (a program may have changed its code).
std::string_view image_in_memory() { return {reinterpret_cast<const char*>(mem), image_length}; }

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string outside_memory(std::string_view text) {
    return quoted(text) + " lies outside the memory (0 to " + std::to_string(memory_words - 1) + ")";
}

// A number as the options and the console write one, with a sign or not:
// what lies outside the memory is said so, however many digits it has.
bool looks_like_a_number(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex) text.remove_prefix(2);
    return !text.empty() &&
           text.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string_view::npos;
}

// FILE:LINE, its line a decimal number.
std::optional<location> source_location(std::string_view text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    const std::string_view name = text.substr(0, colon), digits = text.substr(colon + 1);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    if (!have_source_lines()) return location{0, "no source lines: the image's map names none"};
    file_lookup found = source_named(name);
    if (!found.file) return location{0, found.error};
    const std::optional<uint32_t> number = read_number(digits);
    if (!number || *number == 0) return location{0, quoted(digits) + " is not a line number"};
    const std::optional<uint32_t> address = address_of_line(*found.file, *number);
    if (!address)
        return location{0, "no code at or after line " + std::string(digits) + " of " + std::string(name)};
    return location{*address, ""};
}

}  // namespace

void load_image_symbols(const char* image_path) {
    image_map found = map_of_image(image_path, image_in_memory());
    if (!found.error.empty()) std::fprintf(stderr, "simulate: %s; running without it\n", found.error.c_str());
    symbols = std::move(found.map);
    map_file = symbols ? map_path(image_path) : "";
    labels = symbols ? symbols->labels_by_address() : address_names{};
    forget_sources();
}

const symbol_map* image_symbols() { return symbols ? &*symbols : nullptr; }
const std::string& image_map_path() { return map_file; }
const address_names& image_labels() { return labels; }

name_value map_name_value(std::string_view name) {
    if (!symbols) return {std::nullopt, false, "no label " + quoted(name) + ": the image has no symbol map"};
    // A search through the symbols: a name is looked up when a command is
    // read, not while the program runs, and a map of a million labels is
    // searched in a few milliseconds, far less than an index takes to build.
    const map_symbol* found = symbols->find(name);
    if (!found) return {std::nullopt, false, "no label " + quoted(name) + " in the symbol map"};
    return {found->value, found->kind == symbol_kind::constant, ""};
}

location parse_location(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (looks_like_a_number(text)) {
        bool too_big = false;
        const bool negative = text.front() == '-';
        std::optional<uint32_t> value = read_number(negative ? text.substr(1) : text, &too_big);
        if (value && !negative && *value < memory_words) return {*value, ""};
        if (value || too_big) return {0, outside_memory(text)};
    }
    if (std::optional<location> line = source_location(text)) return *line;
    expression_reading reading = read_expression(text, map_name_value);
    if (!reading.expr) {
        // A single word that is no name: neither a number nor a label.
        const bool one_word = !text.empty() && std::all_of(text.begin(), text.end(), is_name_character);
        if (one_word && !is_symbol_name(text) && register_named(text) == std::nullopt)
            return {0, quoted(text) + " is neither an address nor a label"};
        return {0, reading.error};
    }
    if (reading.expr->form() == expression::shape::constant)
        return {0, quoted(text) + " is a constant, not a label"};
    std::string error;
    std::optional<uint32_t> value = reading.expr->evaluate(error);
    if (!value) return {0, error};
    if (*value >= memory_words) {
        if (!reading.expr->reads_machine()) return {0, outside_memory(text)};
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", *value);
        return {0, quoted(text) + " is " + hex + ", outside the memory (0 to " +
                       std::to_string(memory_words - 1) + ")"};
    }
    return {*value, ""};
}

value_reading evaluate_text(std::string_view text) {
    expression_reading reading = read_expression(text, map_name_value);
    if (!reading.expr) return {std::nullopt, reading.error};
    value_reading result;
    result.value = reading.expr->evaluate(result.error);
    return result;
}

std::string location_text(uint32_t address) {
    auto label = labels.find(address);
    if (label == labels.end()) return std::to_string(address);
    return std::to_string(address) + " (" + std::string(label->second) + ")";
}

std::optional<labelled_address> label_before(uint32_t address) {
    auto after = labels.upper_bound(address);
    if (after == labels.begin()) return std::nullopt;
    auto at = std::prev(after);
    // Beyond the image (the stack, the free memory) a label far behind says
    // nothing: only the image's own words are named after one.
    if (at->first != address && uint64_t{address} * 4 >= image_length) return std::nullopt;
    return labelled_address{at->second, address - at->first};
}

std::string address_text(uint32_t address) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", address);
    std::optional<labelled_address> named = label_before(address);
    if (!named) return hex;
    std::string text(named->label);
    if (named->offset) text += "+" + std::to_string(named->offset);
    return text + " (" + hex + ")";
}

void print_listing_around(int64_t at, int64_t context) {
    const std::string text = listing_around(code_words(image_in_memory()), at, context, image_symbols());
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void print_listing_near(int64_t centre, int64_t context) {
    const std::string text =
        listing_window(code_words(image_in_memory()), centre, context, pc, image_symbols());
    std::fwrite(text.data(), 1, text.size(), stdout);
}
