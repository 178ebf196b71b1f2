#include "scenepack/scene_input.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace {

FILE* input = stdin;
unsigned char chunk[1 << 16];
size_t chunk_pos = 0;
size_t chunk_end = 0;
bool input_over = false;
int read_errno = 0;
long line = 1;
long line_of_word = 1;
char word[longest_word + 1];

// The white space of the C library's "C" locale: space, \t, \n, \v, \f, \r.
constexpr auto space_table = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[c] = true;
    return table;
}();

bool is_space(unsigned char c) { return space_table[c]; }

// Makes the next byte available in chunk; false at the end of input.
bool have_byte() {
    if (chunk_pos < chunk_end) return true;
    if (input_over) return false;
    chunk_pos = 0;
    chunk_end = std::fread(chunk, 1, sizeof chunk, input);
    if (chunk_end > 0) return true;
    input_over = true;
    if (std::ferror(input)) read_errno = errno != 0 ? errno : EIO;
    return false;
}

}  // namespace

void start_reading(FILE* in) {
    input = in;
    chunk_pos = chunk_end = 0;
    input_over = false;
    read_errno = 0;
    line = line_of_word = 1;
}

std::string_view next_word() {
    // The scans run on local pointers, kept in registers; the globals are
    // brought up to date once per scan.
    const unsigned char* p;
    const unsigned char* end;
    for (;;) {
        p = chunk + chunk_pos;
        end = chunk + chunk_end;
        long lines = line;
        for (; p < end && is_space(*p); ++p)
            if (*p == '\n') ++lines;
        line = lines;
        chunk_pos = p - chunk;
        if (p < end) break;
        if (!have_byte()) return {};
    }
    line_of_word = line;
    const unsigned char* start = p;
    while (p < end && !is_space(*p)) ++p;
    chunk_pos = p - chunk;
    if (p < end) return {reinterpret_cast<const char*>(start), static_cast<size_t>(p - start)};

    // The word runs on to the end of the chunk: gather it in `word`.
    size_t length = std::min(static_cast<size_t>(p - start), longest_word + 1);
    std::memcpy(word, start, length);
    while (length <= longest_word && have_byte() && !is_space(chunk[chunk_pos]))
        word[length++] = static_cast<char>(chunk[chunk_pos++]);
    return {word, length};
}

long word_line() { return line_of_word; }

int input_error() { return read_errno; }
