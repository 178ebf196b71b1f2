// simulate on huge and hostile inputs, and on outputs that cannot be written
// or whose reader goes away, through the real binary.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "isa/instruction_words.h"
#include "simulate/tests/assembled.h"
#include "simulate/tests/engine_choice.h"
#include "testing/run_program.h"

namespace {

const std::string separator(64, '-');
const std::string usage_line = "Usage: simulate execute_file read_file write_file\n";
const std::string stop_at_memory_end = "pc : 0, inst : 0xCCCCCCCC\nMessage: PC out of range detected\n";
const std::string stop_at_get = "pc : 2, inst : 0x10000470\nMessage: USB exception detected\n";

program_result simulate(const temp_dir& dir, const std::vector<std::string>& args,
                        const std::string& answers) {
    return run_program(program_path("simulate"), simulate_args(args), answers, dir.path());
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The stops go on as long as the answers last; the end of the input aborts.
TEST(HostileInput, OnlyUndefinedFunctionCodesAndThousandsOfAnswers) {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes(std::vector<uint32_t>(1u << 20, encode::undefined_function)));
    dir.write("in.bin", "");
    std::string answers;
    for (int i = 0; i < 3000; ++i) answers += "c\n";
    program_result r = simulate(dir, {"image.bin", "in.bin", "out.bin"}, answers);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(count(r.out, "Message: Undefined function detected\n"), 3001u);
    EXPECT_EQ(count(r.out, "press 'c'"), 3001u);
    EXPECT_NE(r.out.find("pc : 3001, inst : 0x10000014\n"), std::string::npos);
    EXPECT_EQ(r.out.find("TOTAL"), std::string::npos);
    EXPECT_EQ(dir.read("out.bin"), "");
}

// The step command's arguments need 18 bytes after the image; an image that
// leaves fewer, or is longer than the memory, runs none.
TEST(HostileInput, ImagesEndingAtTheEndOfMemory) {
    const struct {
        size_t bytes;
        bool runs_command;
    } cases[] = {
        {(1u << 22) - 18, true}, {(1u << 22) - 17, false}, {1u << 22, false}, {(1u << 22) + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string image = words_to_bytes({encode::undefined_function, encode::end_of_run});
        image.resize(c.bytes - 256, '\0');
        image += "echo ran" + std::string(248, ' ');
        temp_dir dir;
        dir.write("image.bin", image);
        dir.write("in.bin", "");
        program_result r = simulate(dir, {"image.bin", "in.bin", "out.bin"}, "b");
        const std::string between = "Message: Undefined function detected\n" + separator + "\n" +
                                    (c.runs_command ? "ran -d -b 1\n" : "") + separator + "\nr0 : ";
        EXPECT_NE(r.out.find(between), std::string::npos) << r.out.substr(0, 300);
        EXPECT_NE(r.out.find("TOTAL"), std::string::npos);
        EXPECT_EQ(r.status, 0);
    }
}

// A directory or a device reads as an empty file (a read error counts as the
// end of the file); write_file must be openable for writing.
TEST(HostileInput, DirectoriesAndDevicesAsFiles) {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes({encode::no_op, encode::get(1), encode::end_of_run}));
    dir.write("in.bin", "");
    const struct {
        std::vector<std::string> args;
        std::string output_start;
        int status;
    } cases[] = {
        {{".", "in.bin", "out.bin"}, stop_at_memory_end, 0},
        {{"/dev/null", "in.bin", "out.bin"}, stop_at_memory_end, 0},
        {{"image.bin", ".", "out.bin"}, stop_at_get, 0},
        {{"image.bin", "/dev/null", "out.bin"}, stop_at_get, 0},
        {{"image.bin", "in.bin", "."}, usage_line, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
        program_result r = simulate(dir, c.args, "a");
        EXPECT_EQ(r.out.substr(0, c.output_start.size()), c.output_start);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, "");
    }
}

// The statistics after a normal end and the console's stop before an abort
// both go to standard output: a full disk there is a failed run.
TEST(LostOutput, StandardOutputThatCannotBeWritten) {
    temp_dir dir;
    dir.write("in.bin", "");
    const struct {
        std::vector<uint32_t> image;
        const char* answers;
    } cases[] = {{{encode::end_of_run}, ""}, {{encode::no_op, encode::get(1), encode::end_of_run}, "a"}};
    for (const auto& c : cases) {
        dir.write("image.bin", words_to_bytes(c.image));
        std::vector<std::string> shell_args = {"-c", "exec \"$0\" \"$@\" > /dev/full",
                                               program_path("simulate")};
        for (const std::string& arg : simulate_args({"image.bin", "in.bin", "out.bin"}))
            shell_args.push_back(arg);
        program_result r = run_program("/bin/sh", shell_args, c.answers, dir.path());
        EXPECT_EQ(r.err, "simulate: cannot write standard output: No space left on device\n");
        EXPECT_EQ(r.status, 1);
    }
}

// `simulate ... | head`: the reader of standard output goes away after the
// first stop. The next stop cannot be shown, so the run ends there, says why,
// and keeps what the program PUT.
TEST(LostOutput, StandardOutputWhoseReaderGoesAway) {
    temp_dir dir;
    dir.write("image.bin", assembled_image(R"(
        ADDI r4, r0, 1000
next:   PUT r2, r1
        ADDI r1, r1, 1
        BL r1, r4, next
        .word 0x10000014
        .word 0x10000014
end:    JAL r0, end
)"));
    dir.write("in.bin", "");
    running_program simulate(program_path("simulate"), simulate_args({"image.bin", "in.bin", "out.bin"}),
                             dir.path());
    ASSERT_TRUE(simulate.read_output_until("pc : "));
    simulate.close_output();
    simulate.write_input("b\nb\n");
    program_result r = simulate.finish();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "simulate: cannot write standard output: Broken pipe\n");
    EXPECT_EQ(dir.read("out.bin").size(), 1000u);
}

// write_file is a FIFO whose reader takes a few bytes and goes: the PUTs
// that find it gone return -1 and the run goes on to its end.
TEST(LostOutput, WriteFilePipeWhoseReaderGoesAway) {
    temp_dir dir;
    dir.write("image.bin", assembled_image(R"(
        ADDI r4, r0, 15625
        SLL r4, r4, 6           ; 1,000,000 PUTs
next:   PUT r2, r1
        BNEI r2, -1, counted
        ADDI r3, r3, 1          ; the PUTs that failed
counted: ADDI r1, r1, 1
        BL r1, r4, next
        .word 0x10000014        ; a stop that shows the counts
end:    JAL r0, end
)"));
    dir.write("in.bin", "");
    int reader = dir.fifo_reader("out.fifo");
    running_program simulate(program_path("simulate"), simulate_args({"image.bin", "in.bin", "out.fifo"}),
                             dir.path());
    char first[10];
    ssize_t n = 0;
    for (int polls = 0; n <= 0 && polls < 600; ++polls) {
        pollfd p = {reader, POLLIN, 0};
        poll(&p, 1, 100);
        n = read(reader, first, sizeof first);
    }
    EXPECT_GT(n, 0);
    close(reader);
    simulate.write_input("b\n");
    program_result r = simulate.finish();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "simulate: cannot write out.fifo: Broken pipe\n");
    EXPECT_NE(r.out.find("r1 : 000F4240"), std::string::npos);  // every PUT ran
    EXPECT_EQ(r.out.find("r3 : 00000000"), std::string::npos);  // and some returned -1
    EXPECT_NE(r.out.find("TOTAL"), std::string::npos);
}

}  // namespace
