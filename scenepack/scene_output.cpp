#include "scenepack/scene_output.h"

#include <cerrno>

#include "isa/program_image.h"
#include "scenepack/formats.h"

namespace {

FILE* output = stdout;

}  // namespace

size_t word_text(byte_format out, uint32_t word, char* text) {
    unsigned char bytes[4];
    put_little_endian(bytes, word);
    if (out == H) {
        static constexpr char digits[] = "0123456789ABCDEF";
        for (int i = 0; i < 4; ++i) {
            text[3 * i] = digits[bytes[i] >> 4];
            text[3 * i + 1] = digits[bytes[i] & 0xF];
            text[3 * i + 2] = '\n';
        }
        return 12;
    }
    for (int i = 0; i < 4; ++i) text[i] = static_cast<char>(bytes[i]);
    return 4;
}

void start_writing(FILE* out) {
    output = out;
    std::setvbuf(output, nullptr, _IOFBF, 1 << 16);
}

void write_word(byte_format out, uint32_t word) {
    char text[longest_word_text];
    size_t length = word_text(out, word, text);
    for (size_t i = 0; i < length; ++i) putc_unlocked(text[i], output);
}

bool finish_writing() {
    bool failed = std::ferror(output) != 0;
    if (std::fclose(output) != 0) return false;
    if (failed) errno = EIO;  // an earlier write failed, its data is lost
    return !failed;
}
