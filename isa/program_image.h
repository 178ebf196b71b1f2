// The program image and the data files of 32-bit words: what the assembler
// writes, the simulator loads, the disassembler lists and fpucheck hands to
// the simulator.
//
// An image is raw words, least significant byte first, loaded at word 0 of
// the word-addressed memory:
//
//   word 0 ...              code and data
//   the last 256 bytes      the step-command prefix: the shell command that the
//                           console runs at a stop, with "-d -b PC" appended
//   right after the image   where the console writes those arguments
//   every byte not loaded   0xCC, so that an unloaded word reads 0xCCCCCCCC
//
// read_file and write_file of a run, fpucheck's input.bin and output.bin and
// scenepack's output hold their words the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr uint32_t memory_words = 1u << 20;
constexpr uint32_t memory_bytes = memory_words * 4;  // an image is loaded up to here, the rest ignored

constexpr uint32_t step_prefix_bytes = 256;
// "-d -b " and the pc (at most 11 characters) and a zero byte, written after
// the image: an image that leaves less room before the end of memory runs no
// step command.
constexpr uint32_t step_argument_bytes = 18;

constexpr uint8_t unloaded_byte = 0xCC;

// The word whose least significant byte is bytes[0].
constexpr uint32_t little_endian_word(const unsigned char* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// The four bytes of `word` into bytes[0..3], least significant first.
constexpr void put_little_endian(unsigned char* bytes, uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(word >> (8 * i));
}

// The bytes of a sequence of words, each least significant byte first.
std::string words_to_bytes(const std::vector<uint32_t>& words);

// The words of a byte sequence as the simulator loads them: a partial last
// word keeps 0xCC in its missing high-order bytes.
std::vector<uint32_t> bytes_to_words(std::string_view bytes);

// Whether a file given as an image is plainly text, such as assembly source
// named by mistake: every byte printable ASCII or white space (tab, line
// feed, vertical tab, form feed, carriage return), with at least one line
// end. An image of words has zero bytes (its step-command block, most
// instructions); an empty file is no text.
bool looks_like_text(std::string_view bytes);
