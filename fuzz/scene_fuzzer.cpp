// The scene converter on arbitrary text, in both output modes. Both must end
// with the same fault after the same items, the hexadecimal lines being
// exactly the raw bytes written as text.
//
// The reader takes its input in chunks of 64 KiB. A first byte of 128 or
// more (never text) stands for blanks in front of the rest, up to 4 KiB
// short of a whole chunk, so that the words after it straddle two chunks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/scene_finish.h"
#include "scenepack/finish.h"
#include "scenepack/formats.h"
#include "scenepack/scene.h"
#include "scenepack/scene_input.h"
#include "scenepack/scene_output.h"
#include "testing/hex_lines.h"

namespace {

constexpr std::size_t reader_chunk = 1 << 16;

struct conversion {
    std::string fault;
    std::string output;
};

conversion convert(std::vector<char>& text, byte_format out) {
    FILE* in = fmemopen(text.data(), text.size(), "r");
    char* output = nullptr;
    std::size_t output_size = 0;
    FILE* sink = open_memstream(&output, &output_size);
    if (!in || !sink) std::abort();
    start_reading(in);
    start_writing(sink);
    scene_end end;
    try {
        sld(out);
        check_scene_end();
        finish("");
    } catch (const scene_end& thrown) {
        end = thrown;
    }
    std::fclose(in);
    if (!end.written) std::abort();  // a memory stream does not fail
    conversion result{end.fault, std::string(output, output_size)};
    std::free(output);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> text;
    if (size > 0 && data[0] >= 128) {
        text.assign(reader_chunk - 32 * std::size_t{data[0] - 128u}, ' ');
        ++data, --size;
    }
    text.insert(text.end(), data, data + size);
    const conversion raw = convert(text, B);
    const conversion hex = convert(text, H);
    if (raw.output.size() % 4 != 0 || raw.fault != hex.fault || hex.output != hex_lines(raw.output))
        std::abort();
    return 0;
}
