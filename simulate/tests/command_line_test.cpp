// simulate's command line, its files and the ways a run ends, through the
// real binary.
#include <gtest/gtest.h>

#include "encoding.h"
#include "run_program.h"

namespace {

const std::string usage_line = "Usage: simulate execute_file read_file write_file\n";
const uint32_t jal_to_itself = encode_word(14, 0, 0, -1);  // JAL r0, displacement -1

program_result simulate(const temp_dir& dir, const std::vector<std::string>& args,
                        const std::string& input = "") {
    return run_program(program_path("simulate"), args, input, dir.path());
}

TEST(CommandLine, WrongArgumentCountPrintsUsageAndCreatesNothing) {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes({jal_to_itself}));
    dir.write("in.bin", "");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"image.bin", "in.bin"}, {"image.bin", "in.bin", "out.bin", "extra"}}) {
        program_result r = simulate(dir, args);
        EXPECT_EQ(r.out, usage_line);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(dir.exists("out.bin"));
        EXPECT_FALSE(dir.exists("extra"));
    }
}

TEST(CommandLine, UnopenableInputLeavesWriteFileUntouched) {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes({jal_to_itself}));
    dir.write("in.bin", "");
    dir.write("out.bin", "keep me");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"missing.bin", "in.bin", "out.bin"}, {"image.bin", "missing.bin", "out.bin"}}) {
        program_result r = simulate(dir, args);
        EXPECT_EQ(r.out, usage_line);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(dir.read("out.bin"), "keep me");
    }
}

TEST(CommandLine, UnopenableWriteFileIsAUsageError) {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes({jal_to_itself}));
    dir.write("in.bin", "");
    program_result r = simulate(dir, {"image.bin", "in.bin", "no/such/dir/out.bin"});
    EXPECT_EQ(r.out, usage_line);
    EXPECT_EQ(r.status, 1);
}

TEST(CommandLine, NormalEndTruncatesWriteFileAndExitsZero) {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes({jal_to_itself}));
    dir.write("in.bin", "");
    dir.write("out.bin", "old contents");
    program_result r = simulate(dir, {"image.bin", "in.bin", "out.bin"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("JAL   :                      1"), std::string::npos);
    EXPECT_EQ(dir.read("out.bin"), "");
}

}  // namespace
