// The image's symbol map, the locations it names and the listing window.
#include "simulate/debugger/image_symbols.h"

#include <charconv>
#include <cstdio>
#include <map>

#include "disasm/listing.h"
#include "simulate/machine.h"

namespace {

std::optional<symbol_map> symbols;
std::map<uint32_t, std::string_view> labels;

std::optional<uint32_t> number(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value >= memory_words) return UINT32_MAX;  // out of memory; told apart below
    return static_cast<uint32_t>(value);
}

// The bytes of the image that memory holds now (a program may have changed its code).
std::string_view image_in_memory() { return {reinterpret_cast<const char*>(mem), image_length}; }

}  // namespace

void load_image_symbols(const char* image_path) {
    image_map found = map_of_image(image_path, image_in_memory());
    if (!found.error.empty()) std::fprintf(stderr, "simulate: %s; running without it\n", found.error.c_str());
    symbols = std::move(found.map);
    labels = symbols ? symbols->labels_by_address() : std::map<uint32_t, std::string_view>{};
}

const symbol_map* image_symbols() { return symbols ? &*symbols : nullptr; }

location parse_location(std::string_view text) {
    const std::string quoted = "'" + std::string(text) + "'";
    if (std::optional<uint32_t> address = number(text)) {
        if (*address == UINT32_MAX)
            return {0, quoted + " lies outside the memory (0 to " + std::to_string(memory_words - 1) + ")"};
        return {*address, ""};
    }
    if (!is_symbol_name(text)) return {0, quoted + " is neither an address nor a label"};
    if (!symbols) return {0, "no label " + quoted + ": the image has no symbol map"};
    const map_symbol* symbol = symbols->find(text);
    if (!symbol) return {0, "no label " + quoted + " in the symbol map"};
    if (symbol->kind == symbol_kind::constant) return {0, quoted + " is a constant, not a label"};
    return {static_cast<uint32_t>(symbol->value) & address_mask, ""};
}

std::string location_text(uint32_t address) {
    auto label = labels.find(address);
    if (label == labels.end()) return std::to_string(address);
    return std::to_string(address) + " (" + std::string(label->second) + ")";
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
