// The manual's first program does what the manual says.
#include <gtest/gtest.h>

#include "testing/manual_block.h"
#include "testing/run_program.h"

namespace {

TEST(Manual, HelloWorldRunsAsShown) {
    const std::string manual = file_text(REPOSITORY_DIR "/assemble/README.md");
    const std::string program = block_with(manual, ".asciz \"Hello, world\\n\"");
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
    EXPECT_EQ(block_with(manual, "$ cat hello.txt"),
              "$ assemble hello.s -o hello.bin\n"
              "$ simulate hello.bin /dev/null hello.txt > stats.txt\n"
              "$ cat hello.txt\n"
              "Hello, world\n");
}

}  // namespace
