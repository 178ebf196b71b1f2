#include "disasm/listing.h"

#include <algorithm>
#include <cstdio>

#include "disasm/disassembler.h"
#include "isa/program_image.h"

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

std::string listing(const std::vector<uint32_t>& code) {
    std::string text;
    for (size_t address = 0; address < code.size(); ++address)
        text += listing_line(static_cast<int64_t>(address), code[address], false);
    return text;
}

std::string listing_around(const std::vector<uint32_t>& code, int64_t pc, int64_t context) {
    int64_t end = static_cast<int64_t>(code.size());
    int64_t first = std::max<int64_t>(0, pc - context);
    int64_t last = std::min(end - 1, pc + context);
    std::string text;
    for (int64_t address = first; address <= last; ++address)
        text += listing_line(address, code[static_cast<size_t>(address)], address == pc);
    if (pc < 0 || pc >= end)
        text += "=> " + std::to_string(pc) + " lies outside the code" +
                (end ? " (words 0 to " + std::to_string(end - 1) + ")\n" : ", which is empty\n");
    return text;
}
