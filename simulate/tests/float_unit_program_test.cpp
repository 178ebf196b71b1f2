// The five floating-point instructions run by the real simulator: each result
// word, written out by the program, must be the pure function's word. The
// registers rotate and the destination sometimes names a source, so a handler
// wired to the wrong field or writing before it reads shows up.
#include <gtest/gtest.h>

#include <vector>

#include "isa/instruction_words.h"
#include "simulate/fpu/float_unit.h"
#include "simulate/tests/engine_choice.h"
#include "simulate/tests/float_test_words.h"
#include "testing/run_program.h"

namespace {

struct fpu_case {
    unsigned fnct;
    uint32_t a, b;
};

const char* mnemonic(unsigned fnct) {
    switch (fnct) {
        case function_code::FADD: return "FADD";
        case function_code::FSUB: return "FSUB";
        case function_code::FMUL: return "FMUL";
        case function_code::FINV: return "FINV";
        default: return "FSQRT";
    }
}

uint32_t expected_result(const fpu_case& c) {
    switch (c.fnct) {
        case function_code::FADD: return float_add(c.a, c.b);
        case function_code::FSUB: return float_sub(c.a, c.b);
        case function_code::FMUL: return float_mul(c.a, c.b);
        case function_code::FINV: return float_inv(c.a);
        default: return float_sqrt(c.a);
    }
}

constexpr int words_per_case = 10;

// Straight-line code, one block per case, followed by the operand pairs: the
// block LOADs its pair, runs the instruction and PUTs the result's four
// bytes, least significant first.
std::vector<uint32_t> program_image(const std::vector<fpu_case>& cases) {
    const int32_t data = static_cast<int32_t>(cases.size()) * words_per_case + 1;
    std::vector<uint32_t> image;
    for (size_t k = 0; k < cases.size(); ++k) {
        unsigned rs = 1 + k % 20, rt = 21 + k % 20;
        unsigned rd = k % 3 == 0 ? rs : k % 3 == 1 ? rt : 41 + k % 20;
        int32_t operands = data + 2 * static_cast<int32_t>(k);
        // PUT writes into r63 the byte it wrote; r62 holds the shifted result.
        image.insert(image.end(), {encode::load(rs, operands, 0), encode::load(rt, operands + 1, 0),
                                   encode_calc(cases[k].fnct, rd, rs, rt), encode::put(63, rd),
                                   encode::srr(62, rd, 8), encode::put(63, 62), encode::srr(62, rd, 16),
                                   encode::put(63, 62), encode::srr(62, rd, 24), encode::put(63, 62)});
    }
    image.push_back(encode::end_of_run);
    for (const fpu_case& c : cases) image.insert(image.end(), {c.a, c.b});
    return image;
}

}  // namespace

TEST(FloatUnitProgram, SimulatorGivesThePureFunctionsWords) {
    std::vector<fpu_case> cases;
    float_word_source source;
    for (unsigned fnct : {function_code::FADD, function_code::FSUB, function_code::FMUL, function_code::FINV,
                          function_code::FSQRT}) {
        for (auto [a, b] : {std::pair{0x40400000u, 0x3F800000u},
                            {0x40000000u, 0xC0000000u},
                            {0x7F800000u, 0x40000000u},
                            {0x007FFFFFu, 0x40000000u},
                            {0x40800000u, 0x40C00000u}})
            cases.push_back({fnct, a, b});
        for (int n = 0; n < 100; ++n) {
            uint32_t a = source.word();
            cases.push_back({fnct, a, source.partner(a)});
        }
    }

    temp_dir dir;
    dir.write("fpu.bin", words_to_bytes(program_image(cases)));
    dir.write("in.bin", "");
    program_result r = run_program(program_path("simulate"), simulate_args({"fpu.bin", "in.bin", "out.bin"}),
                                   "", dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");

    std::vector<uint32_t> results = bytes_to_words(dir.read("out.bin"));
    ASSERT_EQ(results.size(), cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        const fpu_case& c = cases[k];
        EXPECT_EQ(hex(results[k]), hex(expected_result(c)))
            << mnemonic(c.fnct) << "(" << hex(c.a) << ", " << hex(c.b) << "), case " << k;
    }
}
