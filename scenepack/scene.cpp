#include "scenepack/scene.h"

#include <cstring>
#include <string>

#include "scenepack/finish.h"
#include "scenepack/formats.h"
#include "scenepack/number_words.h"
#include "scenepack/scene_input.h"
#include "scenepack/scene_output.h"

namespace {

// The part of the grammar being read, for messages; in the objects, the
// record being read (counted from 0) and the line it begins on.
const char* section = "environment";
bool in_object = false;
long object_number = 0;
long object_line = 0;

// A word as a message shows it: in double quotes, at most 40 characters,
// bytes other than printable ASCII (and '"' and '\') as \xNN.
std::string quoted(std::string_view word) {
    constexpr size_t shown = 40;
    std::string text = "\"";
    for (unsigned char c : word.substr(0, shown)) {
        if (c > ' ' && c < 0x7F && c != '"' && c != '\\') {
            text += static_cast<char>(c);
        } else {
            static constexpr char digits[] = "0123456789ABCDEF";
            text += {'\\', 'x', digits[c >> 4], digits[c & 0xF]};
        }
    }
    return text + (word.size() > shown ? "...\"" : "\"");
}

[[noreturn]] void stop_at_word(std::string_view word, const char* what) {
    finish("line " + std::to_string(word_line()) + ", " + section + ": " + quoted(word) + " " + what);
}

[[noreturn]] void stop_at_end_of_input() {
    if (input_error() != 0) finish(std::string("standard input: ") + std::strerror(input_error()));
    if (in_object)
        finish("objects: input ends inside object " + std::to_string(object_number) +
               " (counted from 0), which begins on line " + std::to_string(object_line));
    finish(std::string(section) + ": input ends before the section is complete");
}

void network(byte_format out) {
    while (process(out, L) != -1)
        while (process(out, L) != -1) {
        }
}

}  // namespace

void sld(byte_format out) {
    sld_env(out);
    objects(out);
    and_network(out);
    or_network(out);
}

void sld_env(byte_format out) {
    section = "environment";
    vec3(out);
    for (int i = 0; i < 6; ++i) process(out, F);
}

void objects(byte_format out) {
    section = "objects";
    for (object_number = 0; process(out, L) != -1; ++object_number) {
        in_object = true;
        object_line = word_line();
        process(out, L);
        process(out, L);
        int32_t flag = process(out, L);
        vec3(out);
        vec3(out);
        for (int i = 0; i < 3; ++i) process(out, F);
        vec3(out);
        if (flag != 0) vec3(out);
        in_object = false;
    }
}

void and_network(byte_format out) {
    section = "AND network";
    network(out);
}

void or_network(byte_format out) {
    section = "OR network";
    network(out);
}

void vec3(byte_format out) {
    for (int i = 0; i < 3; ++i) process(out, F);
}

int32_t process(byte_format out, item_format in) {
    std::string_view word = next_word();
    if (word.empty()) stop_at_end_of_input();
    bool is_float = in == F;
    if (word.size() > longest_word) stop_at_word(word, "is too long to be a number");
    item_value item = is_float ? float_item(word) : integer_item(word);
    if (item.fault == word_fault::not_a_number)
        stop_at_word(word, is_float ? "is not a float" : "is not an integer");
    if (item.fault == word_fault::out_of_range)
        stop_at_word(
            word, is_float ? "is outside the single-precision range" : "is outside the 32-bit integer range");
    write_word(out, item.bits);
    return static_cast<int32_t>(item.bits);
}

void check_scene_end() {
    std::string_view word = next_word();
    if (!word.empty())
        finish("line " + std::to_string(word_line()) + ": " + quoted(word) + " follows the end of the scene");
    if (input_error() != 0) finish(std::string("standard input: ") + std::strerror(input_error()));
}
