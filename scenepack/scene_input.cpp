#include "scene_input.h"

#include <cerrno>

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
bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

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
    for (;; ++chunk_pos) {
        if (!have_byte()) return {};
        unsigned char c = chunk[chunk_pos];
        if (!is_space(c)) break;
        if (c == '\n') ++line;
    }
    line_of_word = line;
    size_t length = 0;
    while (length <= longest_word && have_byte() && !is_space(chunk[chunk_pos]))
        word[length++] = static_cast<char>(chunk[chunk_pos++]);
    return {word, length};
}

long word_line() { return line_of_word; }

int input_error() { return read_errno; }
