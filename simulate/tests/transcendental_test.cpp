// SIN, COS and ATAN as functions of their operand word, and their handlers.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "isa/codes.h"
#include "simulate/engines/engine.h"
#include "simulate/machine.h"
#include "simulate/tests/transcendental_testing.h"
#include "simulate/transcendental/sin_cos_atan.h"

namespace {

constexpr uint32_t sign_bit = 0x80000000;
// The words of the CORDIC results for a NaN angle, -0.98516041 and -0.171636224.
constexpr uint32_t nan_sine = 0xBFFC3379;
constexpr uint32_t nan_cosine = 0xBEAFC168;

// A word's value, exactly, as a double.
double word_value(uint32_t word) { return static_cast<double>(std::bit_cast<float>(word)) / 2; }

using Transcendental = host_setup;

TEST_F(Transcendental, ReferenceWords) {
    struct {
        uint32_t word;
        uint32_t sine;
        uint32_t cosine;
    } cases[] = {
        {0x40000000, 0x3FD76AA4, 0x3F8A513F},  // 1.0
        {0xC0000000, 0xBFD76AA4, 0x3F8A513F},  // -1.0
        {0x00000000, 0x33526000, 0x40000000},  // the sine keeps the CORDIC residual
        {0x80000000, 0x33526000, 0x40000000},
        // 4.0 is left to the 2 pi step; the coarse step would give 0xBFC1BDCF
        // and 0xBFA7552F.
        {0x41000000, 0xBFC1BDD1, 0xBFA7552D},
        // 1000000.0: reduced modulo 2 single pi, against a true sine of -0.34999350.
        {0x49F42400, 0xBF4078DF, 0x3FED3906},
        {0xC9F42400, 0x3F4078DF, 0x3FED3906},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sin_word(c.word), c.sine) << std::hex << c.word;
        EXPECT_EQ(cos_word(c.word), c.cosine) << std::hex << c.word;
    }
    EXPECT_EQ(atan_word(0x40000000), 0x3FC90FDBu);  // arctan(1) = 0.785398163...
    EXPECT_EQ(atan_word(0xC0000000), 0xBFC90FDBu);
}

// Every word class on which the reduction loops could run away ends, and
// infinities take the NaN path.
TEST_F(Transcendental, WordsThatCouldLoopEnd) {
    struct {
        uint32_t word;
        uint32_t sine;
        uint32_t cosine;
    } cases[] = {
        {0x7F800000, nan_sine, nan_cosine},  // reads as +infinity
        {0xFF800000, nan_sine, nan_cosine},  // -infinity: the same, not mirrored
        {0x7F800001, nan_sine, nan_cosine},  // NaN readings, quiet and signalling
        {0x7FC00000, nan_sine, nan_cosine},
        {0x7FFFFFFF, nan_sine, nan_cosine},  // the largest word reads as NaN
        {0xFFFFFFFF, nan_sine, nan_cosine},
        {0x7F7FFFFF, 0x3FC300D9, 0x3FA5DC4B},  // the largest word with a finite reading
        {0xFF7FFFFF, 0xBFC300D9, 0x3FA5DC4B},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sin_word(c.word), c.sine) << std::hex << c.word;
        EXPECT_EQ(cos_word(c.word), c.cosine) << std::hex << c.word;
    }
}

TEST_F(Transcendental, ArctangentConvertsWhatTheHostGives) {
    EXPECT_EQ(atan_word(0x7F800000), 0x40490FDBu);  // arctan(+infinity) = pi/2
    EXPECT_EQ(atan_word(0xFF800000), 0xC0490FDBu);
    EXPECT_EQ(atan_word(0x7F7FFFFF), 0x40490FDBu);
    EXPECT_EQ(atan_word(0x80000000), 0x80000000u);  // arctan(-0) = -0
    for (uint32_t nan_reading : {0x7F800001u, 0x7FC00000u, 0xFFFFFFFFu}) {
        const uint32_t result = atan_word(nan_reading);
        EXPECT_EQ(result & 0x7F800000, 0x7F800000u) << std::hex << nan_reading;
        EXPECT_NE(result & 0x007FFFFF, 0u) << std::hex << nan_reading;
    }
}

// The reading is halved in single precision, so an odd fraction at exponent
// field 0 or 1 loses its last bit (ties to even). Halving in double would have
// kept it, and the arctangent (x itself at this size) would give the operand
// back.
TEST_F(Transcendental, ReadingIsHalvedInSinglePrecision) {
    EXPECT_EQ(word_to_host(0x40000000), 1.0f);
    EXPECT_EQ(word_to_host(0x00000001), 0.0f);
    EXPECT_EQ(word_to_host(0x00000003), 0x1p-148f);  // 1.5 * 2^-149 rounds up to even
    EXPECT_EQ(word_to_host(0x00800001), 0x1p-127f);  // (1 + 2^-23) * 2^-127 rounds down
    EXPECT_EQ(atan_word(0x00000003), 0x00000004u);
    EXPECT_EQ(atan_word(0x80000003), 0x80000004u);
    EXPECT_EQ(atan_word(0x00800001), 0x00800000u);
    EXPECT_EQ(atan_word(0x00800003), 0x00800004u);
}

TEST_F(Transcendental, ResultIsDoubledAndRoundedOnce) {
    EXPECT_EQ(host_to_word(0.5), 0x3F800000u);
    EXPECT_EQ(host_to_word(-1.0), 0xC0000000u);
    EXPECT_EQ(host_to_word(1.0 / 3), 0x3F2AAAABu);        // 2/3 rounded to nearest
    EXPECT_EQ(host_to_word(0x1.000001p-1), 0x3F800000u);  // below half an ulp: down
    EXPECT_EQ(host_to_word(0x1.000003p-1), 0x3F800002u);  // a tie: to even
}

// The handlers go through the function-code table, and read their operand
// before they write the result into the same register.
TEST_F(Transcendental, HandlersWorkInPlaceThroughTheDispatch) {
    reset_machine();
    reg[7] = reg[8] = reg[9] = 0x40000000;
    for (auto [code, r] :
         {std::pair{function_code::SIN, 7u}, {function_code::COS, 8u}, {function_code::ATAN, 9u}}) {
        inst = encode_calc(code, r, r, 63);
        calc();
    }
    EXPECT_EQ(reg[7], 0x3FD76AA4u);
    EXPECT_EQ(reg[8], 0x3F8A513Fu);
    EXPECT_EQ(reg[9], 0x3FC90FDBu);
    EXPECT_EQ(reg[63], 0u);
    EXPECT_EQ(status, nullptr);
    EXPECT_EQ(dpc, 0);
    reset_machine();
}

// Every exponent field, both signs, 1025 fractions each. Every word ends, and
// gives a result no larger than 1 beyond the rotation's error. Up to four
// turns the results follow the host's sine and cosine within
//   the rotation's own error bound (about 2.1e-6),
//   + three folds that each round an angle below 4 to half an ulp (2^-23),
//   + the final rounding of the result to half an ulp of a value below 1 (2^-25),
//   + the phase of the reduction modulo 2 single pi, which exceeds a turn by
//     1.75e-7: 2.8e-8 per radian of the argument.
// SIN is odd and COS even for every word with a finite, non-zero reading.
TEST_F(Transcendental, SweepOverEveryExponent) {
    const double few_turns = 8 * std::numbers::pi;
    const double fixed_error = rotation_error_bound + 3 * 0x1p-23 + 0x1p-25;
    int compared = 0;
    for (uint32_t e = 0; e < 256; ++e) {
        for (uint32_t f = 0; f < (1u << 23); f += 8191) {
            const uint32_t word = e << 23 | f;
            const uint32_t sine = sin_word(word);
            const uint32_t cosine = cos_word(word);
            ASSERT_LE(std::fabs(word_value(sine)), 1 + rotation_error_bound) << std::hex << word;
            ASSERT_LE(std::fabs(word_value(cosine)), 1 + rotation_error_bound) << std::hex << word;
            const double x = word_value(word);
            if (!std::isfinite(x) || word_to_host(word) == 0) continue;
            ASSERT_EQ(sin_word(word | sign_bit), sine ^ sign_bit) << std::hex << word;
            ASSERT_EQ(cos_word(word | sign_bit), cosine) << std::hex << word;
            if (x > few_turns) continue;
            const double tolerance = fixed_error + 2.8e-8 * x;
            ASSERT_NEAR(word_value(sine), std::sin(x), tolerance) << std::hex << word;
            ASSERT_NEAR(word_value(cosine), std::cos(x), tolerance) << std::hex << word;
            ++compared;
        }
    }
    EXPECT_GT(compared, 100000);
}

}  // namespace
