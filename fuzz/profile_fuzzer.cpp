// The profile report's reader (disasm --profile) on arbitrary text, and the
// listing annotated with what it read: words within memory, ascending.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "disasm/listing.h"
#include "disasm/profile_annotation.h"
#include "isa/program_image.h"
#include "profile/profile_words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const profile_reading read = read_profile_words({reinterpret_cast<const char*>(data), size});
    if (!read.error.empty()) return 0;
    for (size_t i = 0; i < read.words.size(); ++i)
        if (read.words[i].address >= memory_words ||
            (i > 0 && read.words[i].address <= read.words[i - 1].address))
            std::abort();
    const std::vector<uint32_t> code(64, 0x8000FFFF);
    if (listing(code, nullptr, {}, profile_annotation(read)).empty()) std::abort();
    return 0;
}
