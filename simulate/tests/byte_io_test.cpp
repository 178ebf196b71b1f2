// GET and PUT on read_file and write_file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "isa/encoding.h"
#include "isa/instruction_words.h"
#include "simulate/core/write_file.h"
#include "simulate/engines/engine.h"
#include "simulate/machine.h"
#include "simulate/tests/assembled.h"
#include "simulate/tests/engine_choice.h"
#include "testing/run_program.h"

namespace {

class ByteIo : public ::testing::Test {
protected:
    void SetUp() override {
        reset_machine();
        fpr = std::tmpfile();
        out = std::tmpfile();
        attach_write_file(fileno(out), "out");
    }
    void TearDown() override {
        attach_write_file(-1, "none");
        std::fclose(fpr);
        std::fclose(out);
        fpr = nullptr;
    }
    void feed(const std::string& bytes) {
        std::fwrite(bytes.data(), 1, bytes.size(), fpr);
        std::rewind(fpr);
    }
    std::string written() {
        flush_write_file();
        std::rewind(out);
        std::string bytes;
        for (int c; (c = std::fgetc(out)) != EOF;) bytes.push_back(static_cast<char>(c));
        return bytes;
    }
    void load(const std::vector<uint32_t>& words) {
        for (size_t i = 0; i < words.size(); ++i) mem[i] = words[i];
    }
    FILE* out = nullptr;  // write_file
};

TEST_F(ByteIo, GetReadsBytesInOrderThenReportsTheEnd) {
    feed("\x01\xFF\x80");
    load({encode::get(1), encode::get(2), encode::get(3), encode::get(4), encode::end_of_run});
    EXPECT_EQ(run_until_stop(100), 4u);
    EXPECT_EQ(reg[1], 0x01u);
    EXPECT_EQ(reg[2], 0xFFu);  // a byte 0xFF is not the end value
    EXPECT_EQ(reg[3], 0x80u);
    EXPECT_EQ(reg[4], 0xFFFFFFFFu);
    EXPECT_STREQ(status, usb_exception_message);
    EXPECT_EQ(pc, 4);  // the run goes on at the next word
    // Every later GET finds the end again.
    status = nullptr;
    mem[4] = encode::get(5);
    mem[5] = encode::end_of_run;
    run_until_stop(100);
    EXPECT_EQ(reg[5], 0xFFFFFFFFu);
    EXPECT_STREQ(status, usb_exception_message);
}

TEST_F(ByteIo, PutWritesTheLowByteAndReturnsIt) {
    reg[1] = 0x12345678;
    reg[2] = 0xABCDEF00;
    load({encode::put(3, 1), encode::put(2, 2), encode::end_of_run});
    run_until_stop(100);
    EXPECT_EQ(written(), std::string("\x78\x00", 2));
    EXPECT_EQ(reg[3], 0x78u);
    EXPECT_EQ(reg[2], 0u);  // rd = rs keeps only the low byte
    EXPECT_EQ(status, nullptr);
}

// PUTs are buffered: the one that finds the buffer full and cannot write it
// out returns -1; the run goes on.
TEST_F(ByteIo, FailedPutReturnsMinusOne) {
    int full = open("/dev/full", O_WRONLY);
    attach_write_file(full, "/dev/full");
    reg[1] = 'x';
    load({encode::put(2, 1), encode_word(opcode::BNEI, 2, -1 & 63, -2),
          encode::end_of_run});  // BNEI r2, -1: again until it fails
    run_until_stop(1u << 24);
    EXPECT_EQ(reg[2], 0xFFFFFFFFu);
    EXPECT_EQ(status, nullptr);
    EXPECT_EQ(dpc, 0);
    EXPECT_EQ(write_file_error(), ENOSPC);
    close(full);
}

// Ten PUTs of 'A' to 'J', then a GET on the empty read_file.
const std::string ten_puts_then_get = assembled_image(R"(
        ADDI r1, r0, 65
        ADDI r4, r0, 75
next:   PUT r2, r1
        ADDI r1, r1, 1
        BL r1, r4, next
        GET r3
end:    JAL r0, end
)");

TEST(WriteFile, HoldsEveryByteAfterNormalEndAndAfterAbort) {
    for (const char* answer : {"b", "a"}) {
        temp_dir dir;
        dir.write("image.bin", ten_puts_then_get);
        dir.write("in.bin", "");
        program_result r = run_program(program_path("simulate"),
                                       simulate_args({"image.bin", "in.bin", "out.bin"}), answer, dir.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(dir.read("out.bin"), "ABCDEFGHIJ") << answer;
        EXPECT_EQ(r.out.find("TOTAL") != std::string::npos, answer[0] == 'b');
    }
}

TEST(WriteFile, WriteFailureAtExitIsReported) {
    temp_dir dir;
    dir.write("image.bin", ten_puts_then_get);
    dir.write("in.bin", "");
    for (const char* answer : {"b", "a"}) {
        program_result r =
            run_program(program_path("simulate"), simulate_args({"image.bin", "in.bin", "/dev/full"}), answer,
                        dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "simulate: cannot write /dev/full: No space left on device\n");
    }
}

}  // namespace
