// The symbol map's reader on arbitrary text: it reads a map or names the
// line at fault, never anything else; a map it reads is written back as
// text that reads as the same map (the writer's text is a fixed point), and
// its look-ups answer for any address.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "isa/symbol_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const map_reading reading = read_symbol_map(text);
    if (!reading.error.empty()) {
        if (reading.error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    const std::string written = symbol_map_text(reading.map);
    const map_reading again = read_symbol_map(written);
    if (!again.error.empty() || symbol_map_text(again.map) != written) std::abort();
    for (std::uint32_t address : {0u, 1u, 45u, 1048575u, 1048576u}) {
        if (const line_range* line = reading.map.line_at(address))
            if (line->file >= reading.map.sources.size() || address - line->start >= line->length)
                std::abort();
        if (const data_range* range = reading.map.range_at(address))
            if (address - range->start >= range->length) std::abort();
    }
    [[maybe_unused]] volatile std::size_t labels = reading.map.labels_by_address().size();
    return 0;
}
