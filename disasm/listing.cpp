#include "disasm/listing.h"

#include <algorithm>
#include <cstdio>

#include "disasm/disassembler.h"
#include "disasm/entries.h"
#include "isa/program_image.h"

namespace {

// The marker, the address and the first word of an entry; a label stands
// in the text column alone.
std::string entry_line(const listing_entry& entry, const std::vector<uint32_t>& code, bool at_pc) {
    if (entry.count == 0) return std::string(22, ' ') + entry.text + "\n";
    char head[32];
    std::snprintf(head, sizeof head, "%s%7u  %08X  ", at_pc ? "=> " : "   ", entry.address,
                  code[entry.address]);
    return head + entry.text + "\n";
}

std::string lines(const std::vector<uint32_t>& code, uint32_t first, uint32_t end, int64_t pc,
                  const symbol_map* map, listing_style style, const line_annotation& annotate) {
    std::string text;
    for (const listing_entry& entry : listing_entries(code, first, end, map, style)) {
        if (annotate) text += annotate(entry);
        text +=
            entry_line(entry, code, entry.count && pc >= entry.address && pc < entry.address + entry.count);
    }
    return text;
}

}  // namespace

std::vector<uint32_t> code_words(std::string_view image, bool has_prefix) {
    if (has_prefix && image.size() >= step_prefix_bytes) image.remove_suffix(step_prefix_bytes);
    return bytes_to_words(image);
}

std::string listing_line(int64_t address, uint32_t word, bool at_pc) {
    char head[32];
    std::snprintf(head, sizeof head, "%s%7lld  %08X  ", at_pc ? "=> " : "   ",
                  static_cast<long long>(address), word);
    return head + disassemble(word, address) + "\n";
}

std::string listing(const std::vector<uint32_t>& code, const symbol_map* map, listing_style style,
                    const line_annotation& annotate) {
    return lines(code, 0, static_cast<uint32_t>(code.size()), -1, map, style, annotate);
}

std::string listing_around(const std::vector<uint32_t>& code, int64_t pc, int64_t context,
                           const symbol_map* map, listing_style style, const line_annotation& annotate) {
    return listing_window(code, pc, context, pc, map, style, annotate);
}

std::string listing_window(const std::vector<uint32_t>& code, int64_t centre, int64_t context, int64_t pc,
                           const symbol_map* map, listing_style style, const line_annotation& annotate) {
    int64_t end = static_cast<int64_t>(code.size());
    int64_t first = std::max<int64_t>(0, centre - context);
    int64_t last = std::min(end - 1, centre + context);
    std::string text;
    if (first <= last)
        text = lines(code, static_cast<uint32_t>(first), static_cast<uint32_t>(last + 1), pc, map, style,
                     annotate);
    if (centre < 0 || centre >= end)
        text += (centre == pc ? "=> " : "   ") + std::to_string(centre) + " lies outside the code" +
                (end ? " (words 0 to " + std::to_string(end - 1) + ")\n" : ", which is empty\n");
    return text;
}

std::string prefix_directive(std::string_view block) {
    const size_t end = block.find_last_not_of('\0') + 1;
    if (end == 0) return "";
    std::string text = "        .prefix \"";
    for (size_t i = 0; i < end; ++i)
        text += string_character(static_cast<unsigned char>(block[i]),
                                 i + 1 < end ? static_cast<unsigned char>(block[i + 1]) : 0);
    return text + "\"\n";
}

std::string assembly_source(const std::vector<uint32_t>& code, const symbol_map* map, listing_style style) {
    std::string text;
    for (const listing_entry& entry :
         listing_entries(code, 0, static_cast<uint32_t>(code.size()), map, style))
        text += (entry.count ? "        " : "") + entry.text + "\n";
    return text;
}
