#include "isa/program_image.h"

std::string words_to_bytes(const std::vector<uint32_t>& words) {
    std::string bytes(4 * words.size(), '\0');
    for (size_t i = 0; i < words.size(); ++i)
        put_little_endian(reinterpret_cast<unsigned char*>(bytes.data()) + 4 * i, words[i]);
    return bytes;
}

std::vector<uint32_t> bytes_to_words(std::string_view bytes) {
    std::vector<uint32_t> words;
    words.reserve((bytes.size() + 3) / 4);
    for (size_t at = 0; at < bytes.size(); at += 4) {
        unsigned char word[4] = {unloaded_byte, unloaded_byte, unloaded_byte, unloaded_byte};
        for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
            word[i] = static_cast<unsigned char>(bytes[at + i]);
        words.push_back(little_endian_word(word));
    }
    return words;
}

bool looks_like_text(std::string_view bytes) {
    bool line_end = false;
    for (const char c : bytes) {
        if (c == '\n') line_end = true;
        const bool printable = c >= ' ' && c <= '~';
        if (!printable && (c < '\t' || c > '\r')) return false;
    }
    return line_end;
}
