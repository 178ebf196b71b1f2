#include "data_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t word_bytes = 4;

void complain(const char* problem, const char* name) {
    std::fprintf(stderr, "fpucheck: %s %s: %s\n", problem, name, std::strerror(errno));
}

void put_word(unsigned char* bytes, uint32_t word) {
    for (size_t i = 0; i < word_bytes; ++i) bytes[i] = static_cast<unsigned char>(word >> (8 * i));
}

uint32_t get_word(const unsigned char* bytes) {
    uint32_t word = 0;
    for (size_t i = 0; i < word_bytes; ++i) word |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return word;
}

}  // namespace

bool write_operand_file(const char* name, uint32_t a, uint32_t b) {
    FILE* file = std::fopen(name, "wb");
    if (!file) {
        complain("cannot create", name);
        return false;
    }
    unsigned char bytes[2 * word_bytes];
    put_word(bytes, a);
    put_word(bytes + word_bytes, b);
    bool written = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    // A full disk may only show when the buffer goes out at the close.
    if (std::fclose(file) != 0) written = false;
    if (!written) complain("cannot write", name);
    return written;
}

bool read_result_file(const char* name, std::array<uint32_t, result_words>& words) {
    FILE* file = std::fopen(name, "rb");
    if (!file) {
        complain("cannot open", name);
        return false;
    }
    unsigned char bytes[result_words * word_bytes];
    size_t got = std::fread(bytes, 1, sizeof bytes, file);
    bool failed = std::ferror(file);
    if (failed) complain("cannot read", name);
    std::fclose(file);
    if (failed) return false;
    if (got < sizeof bytes) {
        std::fprintf(stderr, "fpucheck: %s holds %zu bytes, eight result words need %zu\n", name, got,
                     sizeof bytes);
        return false;
    }
    for (int i = 0; i < result_words; ++i) words[i] = get_word(bytes + i * word_bytes);
    return true;
}
