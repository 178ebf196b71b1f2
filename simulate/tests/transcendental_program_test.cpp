// SIN, COS and ATAN run by the real simulator on a program image give the
// same words as the functions behind them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "isa/instruction_words.h"
#include "simulate/tests/engine_choice.h"
#include "simulate/tests/transcendental_testing.h"
#include "simulate/transcendental/sin_cos_atan.h"
#include "testing/run_program.h"

namespace {

// The PUTs of a register's four bytes, least significant first; the register
// is shifted down on the way.
void put_word(std::vector<uint32_t>& code, unsigned r) {
    const unsigned scratch = 9;  // receives the byte that PUT wrote
    for (int byte = 0; byte < 4; ++byte) {
        code.push_back(encode::put(scratch, r));
        code.push_back(encode::srr(r, r, 8));
    }
}

// For each operand word: LOAD it from the data after the code, take SIN and
// COS into two other registers and ATAN in place, and PUT the three results.
std::vector<uint32_t> transcendental_program(const std::vector<uint32_t>& operands) {
    const int per_operand = 4 + 3 * 8;
    const int data = static_cast<int>(operands.size()) * per_operand + 1;
    std::vector<uint32_t> image;
    for (int k = 0; k < static_cast<int>(operands.size()); ++k) {
        image.push_back(encode::load(1, data + k, 0));
        image.push_back(encode_calc(function_code::SIN, 2, 1, 0));
        image.push_back(encode_calc(function_code::COS, 3, 1, 0));
        image.push_back(encode_calc(function_code::ATAN, 1, 1, 0));
        for (unsigned r : {2u, 3u, 1u}) put_word(image, r);
    }
    image.push_back(encode::end_of_run);
    image.insert(image.end(), operands.begin(), operands.end());
    return image;
}

std::string count_cell(const char* label, int count) {
    char cell[40];
    std::snprintf(cell, sizeof cell, "%-5s : %22d", label, count);
    return cell;
}

using TranscendentalProgram = host_setup;

TEST_F(TranscendentalProgram, SimulatorGivesTheFunctionsWords) {
    const std::vector<uint32_t> operands = {
        0x40000000, 0xC0000000, 0x00000000, 0x80000000, 0x3FC90FDB, 0x41000000, 0x49F42400,
        0x7F800000, 0xFF800000, 0x7FC00001, 0x7F7FFFFF, 0x00000003, 0x00800001,
    };
    std::vector<uint32_t> expected;
    for (uint32_t w : operands) expected.insert(expected.end(), {sin_word(w), cos_word(w), atan_word(w)});

    temp_dir dir;
    dir.write("image.bin", words_to_bytes(transcendental_program(operands)));
    dir.write("in.bin", "");
    const program_result r = run_program(program_path("simulate"),
                                         simulate_args({"image.bin", "in.bin", "out.bin"}), "", dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("out.bin"), words_to_bytes(expected));
    const int n = static_cast<int>(operands.size());
    for (const char* label : {"SIN", "COS", "ATAN"})
        EXPECT_NE(r.out.find(count_cell(label, n)), std::string::npos) << label;
}

}  // namespace
