// The manual's first program does what the manual says.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "testing/run_program.h"

namespace {

// The manual's code block that holds `text`.
std::string block_with(const std::string& manual, const std::string& text) {
    const size_t at = manual.find(text);
    if (at == std::string::npos) return "";
    const size_t start = manual.find('\n', manual.rfind("```", at)) + 1;
    return manual.substr(start, manual.find("```", at) - start);
}

TEST(Manual, HelloWorldRunsAsShown) {
    std::ifstream file(REPOSITORY_DIR "/assemble/README.md");
    std::ostringstream manual;
    manual << file.rdbuf();
    const std::string program = block_with(manual.str(), ".asciz \"Hello, world\\n\"");
    ASSERT_NE(program, "");
    EXPECT_NE(program.find("CALL"), std::string::npos);
    temp_dir dir;
    dir.write("hello.s", program);
    const program_result r = run_program(
        "/bin/sh",
        {"-c",
         "\"$0\" hello.s -o hello.bin && \"$1\" hello.bin /dev/null hello.txt > stats.txt && cat hello.txt",
         program_path("assemble"), program_path("simulate")},
        "", dir.path());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "Hello, world\n");
    EXPECT_EQ(block_with(manual.str(), "$ cat hello.txt"),
              "$ assemble hello.s -o hello.bin\n"
              "$ simulate hello.bin /dev/null hello.txt > stats.txt\n"
              "$ cat hello.txt\n"
              "Hello, world\n");
}

}  // namespace
