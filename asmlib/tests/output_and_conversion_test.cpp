// Printing, reading, float conversion and memory routines, against the
// host's text of the same numbers (print_float against the float word's
// decimal text of isa/float_decimal.h, one algorithm for the assembler, the
// disassembler, the debugger and the library).
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "asmlib/tests/library_program.h"
#include "isa/float_decimal.h"
#include "simulate/fpu/float_unit.h"

namespace {

// The program that calls `routine` with a1 = each of `inputs` and writes a
// line after each call: what the routine wrote, or with `print_result` the
// a1 it gave in hex.
std::string program_of(const std::string& routine, const std::vector<uint32_t>& inputs, bool print_result) {
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (uint32_t v : inputs) pairs.emplace_back(v, 0);
    if (print_result) return calls_of(routine, pairs);
    std::string source =
        "        LI    sp, STACK_TOP\n        LI    s0, inputs\n        LI    s1, inputs_end\n"
        "1:      BE    s0, s1, 2f\n        LOAD  a1, 0(s0)\n        CALL  " +
        routine +
        "\n"
        "        ADDI  a1, r0, '\\n'\n        CALL  print_char\n        ADDI  s0, s0, 1\n        B     1b\n"
        "2:      HALT\n        .include \"stdlib.s\"\ninputs:\n";
    for (uint32_t v : inputs) source += "        .word " + std::to_string(v) + "\n";
    return source + "inputs_end:\n";
}

// The lines the program wrote, one per input.
std::vector<std::string> lines_of(const std::string& routine, const std::vector<uint32_t>& inputs,
                                  bool print_result = false) {
    const std::string out = run_library_program(program_of(routine, inputs, print_result)).out;
    std::vector<std::string> lines;
    for (size_t at = 0; at < out.size();) {
        const size_t end = std::min(out.find('\n', at), out.size());
        lines.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    if (print_result && !lines.empty()) lines.pop_back();  // sp
    if (lines.size() != inputs.size())
        ADD_FAILURE() << routine << ": " << lines.size() << " lines for " << inputs.size();
    lines.resize(inputs.size());
    return lines;
}

std::string hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

const std::vector<uint32_t> integers = {
    0,          1,         0xFFFFFFFF, 0x80000000, 0x7FFFFFFF, 10,         9,     99,    100,
    1000000000, 999999999, 0xFFFFFFF6, 3999999999, 4294967295, 0x80000001, 65536, 12345, 0xDEADBEEF};

TEST(Output, IntegersAsTheHostWritesThem) {
    const std::vector<std::string> dec = lines_of("print_dec", integers);
    const std::vector<std::string> udec = lines_of("print_udec", integers);
    const std::vector<std::string> hexes = lines_of("print_hex", integers);
    for (size_t i = 0; i < integers.size(); ++i) {
        SCOPED_TRACE(integers[i]);
        EXPECT_EQ(dec[i], std::to_string(static_cast<int32_t>(integers[i])));
        EXPECT_EQ(udec[i], std::to_string(integers[i]));
        EXPECT_EQ(hexes[i], hex(integers[i]));
    }
}

TEST(Output, CharactersAndStrings) {
    const library_run run = run_library_program(
        "        LI    sp, STACK_TOP\n        ADDI  a1, r0, 'A'\n        CALL  print_char\n"
        "        MOV   s0, a1\n        LI    a1, text\n        CALL  print_str\n        LI    a1, empty\n"
        "        CALL  print_str\n        LI    a1, text\n        CALL  strlen\n        ADD   a1, a1, s0\n"
        "        CALL  print_char\n        HALT\n        .include \"stdlib.s\"\n"
        "text:   .asciz \"hello\\n\"\nempty:  .asciz \"\"\n");
    EXPECT_EQ(run.out, std::string("Ahello\n") + static_cast<char>('A' + 6));
}

// Words of every kind: zeros, the smallest and largest magnitudes, the ones
// whose text changes style (1e-05, 0.0001, 1e+07 ...), and random ones.
std::vector<uint32_t> float_words() {
    std::vector<uint32_t> words = {0,          0x80000000, 0x00000001, 0x807FFFFF, 0x00800000, 0x80800000,
                                   0x00800001, 0x7FFFFFFF, 0xFFFFFFFF, 0x7FFFFFFE, 0x7F800000, 0x40000000,
                                   0xC0000000, 0x3F800000, 0x3FFFFFFF, 0x40000001, 0x3E4CCCCC, 0x3E4CCCCD};
    for (const char* decimal : {"0.1", "0.0001", "0.00001", "1e-5", "0.000123456", "100", "1e7", "12345678",
                                "123456789", "1e10", "3.14159265", "2.5", "0.3", "1e38", "1e-38", "6e-39"})
        words.push_back(float_word_from_decimal(decimal).word);
    std::mt19937 random(7);
    for (int i = 0; i < 1500; ++i) words.push_back(random());
    return words;
}

TEST(Output, FloatsAsTheFloatWordsDecimalText) {
    const std::vector<uint32_t> words = float_words();
    const std::vector<std::string> printed = lines_of("print_float", words);
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(printed[i], decimal_of_float_word(words[i]).value_or("0")) << hex(words[i]);
}

// The integer part of a float word, truncated, saturated beyond the integers.
uint32_t integer_of(uint32_t word) {
    const int power = static_cast<int>(word >> 23 & 255) - 128;
    if (power < 0) return 0;
    if (power >= 31) return word >> 31 ? 0x80000000 : 0x7FFFFFFF;
    const uint64_t m = (word & 0x7FFFFF) | 0x800000;
    const uint64_t magnitude = power >= 23 ? m << (power - 23) : m >> (23 - power);
    return static_cast<uint32_t>(word >> 31 ? 0 - magnitude : magnitude);
}

TEST(Conversions, FloatWordsAndIntegers) {
    std::vector<uint32_t> words = float_words();
    for (const char* decimal : {"1", "-1", "0.99999", "-0.5", "2147483520", "2147483648", "-2147483648",
                                "-2147483904", "16777217", "8388607.5", "-8388607.5", "1e30", "-1e30"})
        words.push_back(float_word_from_decimal(decimal).word);
    const std::vector<std::string> integer = lines_of("ftoi", words, true);
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(integer[i].substr(0, 8), hex(integer_of(words[i]))) << hex(words[i]);

    std::vector<uint32_t> values = integers;
    for (uint32_t v : {16777215u, 16777216u, 16777217u, 33554431u, 0xFF000001u, 2u, 3u, 0xFFFFFFFDu})
        values.push_back(v);
    const std::vector<std::string> floats = lines_of("itof", values, true);
    for (size_t i = 0; i < values.size(); ++i) {
        // The assembler's .float truncates the exact decimal the same way.
        const std::string decimal = std::to_string(static_cast<int32_t>(values[i]));
        EXPECT_EQ(floats[i].substr(0, 8), hex(float_word_from_decimal(decimal).word)) << decimal;
    }
}

TEST(Conversions, FloatOperations) {
    const std::vector<std::pair<uint32_t, uint32_t>> pairs = {
        {0x40000000, 0x40800000}, {0xC0400000, 0x3F800000}, {0x12345678, 0x76543210}, {0, 0x40000000}};
    std::vector<uint32_t> words;
    for (auto [a, b] : pairs) words.push_back(a);
    const library_run divided = run_library_program(calls_of("fdiv", pairs));
    for (size_t i = 0; i < pairs.size(); ++i)
        EXPECT_EQ(divided.out.substr(18 * i, 8), hex(float_mul(pairs[i].first, float_inv(pairs[i].second))));
    const std::vector<std::string> absolute = lines_of("fabs", words, true);
    const std::vector<std::string> negated = lines_of("fneg", words, true);
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(absolute[i].substr(0, 8), hex(words[i] & 0x7FFFFFFF));
        EXPECT_EQ(negated[i].substr(0, 8), hex(words[i] ^ 0x80000000));
    }
}

// read_dec over a read_file of numbers, writing each back with its ending
// byte: the stop at the end of read_file is answered, and GET's -1 ends it.
TEST(Input, DecimalsAndWords) {
    const std::string program =
        "        LI    sp, STACK_TOP\n"
        "1:      CALL  read_dec\n        MOV   s0, a2\n        CALL  print_dec\n        ADDI  a1, r0, ' '\n"
        "        CALL  print_char\n        MOV   a1, s0\n        CALL  print_dec\n        ADDI  a1, r0, '\\n'\n"
        "        CALL  print_char\n        BNEI  s0, -1, 1b\n        HALT\n        .include \"stdlib.s\"\n";
    EXPECT_EQ(run_library_program(program, "  42\n-7\t+13 2147483647,-2147483648 4294967297 x -\n0").out,
              "42 10\n-7 9\n13 32\n2147483647 44\n-2147483648 32\n1 32\n0 120\n0 10\n0 -1\n");
    const library_run words = run_library_program(
        "        LI    sp, STACK_TOP\n1:      CALL  read_word\n        MOV   s0, a1\n        CALL  print_hex\n"
        "        BNEI  s0, -1, 1b\n        HALT\n        .include \"stdlib.s\"\n",
        std::string("\x78\x56\x34\x12\xFF\xFF\xFF\x7F\x01", 9));
    EXPECT_EQ(words.out, "123456787FFFFFFFFFFFFF01FFFFFFFF");
}

TEST(Memory, CopyAndFill) {
    const library_run run = run_library_program(
        "        LI    sp, STACK_TOP\n"
        "        LI    a1, buffer\n        LI    a2, text\n        ADDI  a3, r0, 5\n        CALL  memcpy\n"
        "        ADDI  a2, r0, '*'\n        ADDI  a1, a1, 1\n        ADDI  a3, r0, 2\n        CALL  memset\n"
        "        ADDI  a3, r0, 0\n        CALL  memset\n        LI    a1, buffer + 4\n        LI    a2, buffer + 3\n"
        "        ADDI  a3, r0, -1\n        CALL  memcpy\n        LI    a1, buffer\n        CALL  print_str\n"
        "        HALT\n        .include \"stdlib.s\"\n"
        "text:   .ascii \"abcde\"\nbuffer: .space 6\n");
    EXPECT_EQ(run.out, "a**de");
}

TEST(Output, CostsAreTheStatedWorstCases) {
    const struct {
        const char* routine;
        uint32_t a;
        uint64_t cost;
    } cases[] = {
        {"print_char", 'x', 2},        {"print_udec", 3999999999, 402}, {"print_dec", 0x88CA6C01, 398},
        {"print_hex", 0xFFFFFFFF, 75}, {"ftoi", 0xCF7FFFFF, 48},        {"itof", 0xFFFFFFFF, 41},
        {"fdiv", 0x40000000, 3},       {"fabs", 0x80000000, 5},         {"fneg", 0, 4},
        {"read_word", 0, 11},
    };
    for (const auto& c : cases) EXPECT_EQ(cost_of(c.routine, c.a), c.cost) << c.routine;
    EXPECT_EQ(cost_of("print_float", 0x40000000), 1167u);
    for (uint32_t word : {0x00800000u, 0x00FFFFFEu, 0x80FFFFFFu, 0x7F7FFFFFu})
        EXPECT_LT(cost_of("print_float", word), 22000u) << std::hex << word;
}

}  // namespace
