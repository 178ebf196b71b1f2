// Every file that simulate writes passes one guard before anything is
// truncated: no output is an input (the image, read_file, the image's map)
// or another output, by any name or link; the statistics go where the
// options say; and an image that is plainly text is refused before it runs.
// Through the real binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "isa/instruction_words.h"
#include "isa/program_image.h"
#include "simulate/tests/assembled.h"
#include "simulate/tests/engine_choice.h"
#include "testing/run_program.h"

namespace {

program_result simulate(const temp_dir& dir, const std::vector<std::string>& args,
                        const std::string& input = "") {
    return run_program(program_path("simulate"), simulate_args(args), input, dir.path());
}

// A program that PUTs 'x' and ends, with its map beside it, as assemble writes them.
void write_program(const temp_dir& dir) {
    dir.write("p.s", "ADDI r1, r0, 120\nPUT r2, r1\nend: BE r0, r0, end\n");
    ASSERT_EQ(run_program(program_path("assemble"), {"p.s", "-o", "p.bin"}, "", dir.path()).status, 0);
    dir.write("d.txt", "data");
    dir.write("old.txt", "old");
    std::filesystem::create_symlink("p.bin", dir / "link.bin");
}

TEST(GuardedOutputs, NoOutputIsAnInputOrAnotherOutput) {
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-t", "p.bin", "p.bin", "d.txt", "w.out"}, "cannot write p.bin: it is the execute_file p.bin"},
        {{"-t", "d.txt", "p.bin", "d.txt", "w.out"}, "cannot write d.txt: it is the read_file d.txt"},
        {{"--stats-json=link.bin", "p.bin", "d.txt", "w.out"},
         "cannot write link.bin: it is the execute_file p.bin"},
        {{"--stats-json=d.txt", "p.bin", "d.txt", "w.out"}, "cannot write d.txt: it is the read_file d.txt"},
        {{"-t", "p.bin.map", "p.bin", "d.txt", "w.out"},
         "cannot write p.bin.map: it is the symbol map p.bin.map"},
        {{"-t", "old.txt", "p.bin", "d.txt", "old.txt"},
         "cannot write old.txt: it is the write_file old.txt"},
        {{"-t", "new.txt", "p.bin", "d.txt", "./new.txt"},
         "cannot write new.txt: it is the write_file ./new.txt"},
        {{"--stats=old.txt", "--stats-json=old.txt", "p.bin", "d.txt", "w.out"},
         "cannot write old.txt: it is the statistics old.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        temp_dir dir;
        write_program(dir);
        const std::vector<std::string> before = dir.entries();
        const std::string map = dir.read("p.bin.map"), image = dir.read("p.bin");
        const program_result r = simulate(dir, c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "simulate: " + c.err + "\n");
        EXPECT_EQ(dir.entries(), before) << "a file was created";
        EXPECT_EQ(dir.read("d.txt"), "data");
        EXPECT_EQ(dir.read("old.txt"), "old");
        EXPECT_EQ(dir.read("p.bin.map"), map);
        EXPECT_EQ(dir.read("p.bin"), image);
    }
}

// Devices and pipes may be named more than once.
TEST(GuardedOutputs, DevicesMayBeNamedTwice) {
    temp_dir dir;
    write_program(dir);
    const program_result r =
        simulate(dir, {"--stats-json=/dev/null", "-t", "/dev/null", "p.bin", "/dev/null", "/dev/null"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

// write_file "-" is standard output, and the table then goes to standard
// error; --stats moves it to a file, --quiet drops it.
TEST(GuardedOutputs, WhereTheStatisticsGo) {
    temp_dir dir;
    write_program(dir);
    const program_result plain = simulate(dir, {"p.bin", "d.txt", "w.out"});
    ASSERT_EQ(plain.status, 0);
    const std::string& table = plain.out;
    EXPECT_EQ(dir.read("w.out"), "x");

    program_result r = simulate(dir, {"p.bin", "d.txt", "-"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "x");
    EXPECT_EQ(r.err, table);

    r = simulate(dir, {"--stats=table.txt", "p.bin", "d.txt", "w.out"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(dir.read("table.txt"), table);

    r = simulate(dir, {"-q", "p.bin", "-", "w.out"}, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(dir.read("w.out"), "x");

    r = simulate(dir, {"--stats=/dev/full", "p.bin", "d.txt", "w.out"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "simulate: cannot write /dev/full: No space left on device\n");
}

// read_file "-" is standard input: what GET reads, and then the console's
// answer at its end.
TEST(GuardedOutputs, ReadFileFromStandardInput) {
    temp_dir dir;
    dir.write("echo.bin", assembled_image("loop: GET r1\nPUT r2, r1\nB loop\n"));
    const program_result r = simulate(dir, {"echo.bin", "-", "-"}, "hello");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 5), "hello");
    EXPECT_NE(r.out.find("Message: USB exception detected"), std::string::npos);
}

// Assembly source named as the image: refused before anything runs, with
// the step command's shell never started (the source's tail would be it).
TEST(GuardedOutputs, TextImageIsRefused) {
    temp_dir dir;
    const std::string source = "; mistake.s\n        GET r1\n        .word 0x10000014\n" +
                               std::string(200, ' ') + "\ntouch ran_the_tail; exit\n";
    dir.write("mistake.s", source);
    dir.write("out.bin", "old");
    const program_result r = simulate(dir, {"mistake.s", "/dev/null", "out.bin"}, "a\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "simulate: mistake.s looks like assembly source, not a program image (assemble it first)\n");
    EXPECT_FALSE(dir.exists("ran_the_tail"));
    EXPECT_EQ(dir.read("out.bin"), "old");
}

TEST(GuardedOutputs, WhatLooksLikeText) {
    struct {
        std::string bytes;
        bool text;
    } cases[] = {
        {"GET r1\n", true},
        {"\tADDI r1, r0, 1\r\n\f\v", true},
        {"no line end", false},
        {"", false},
        {std::string("GET r1\n\0", 8), false},
        {"caf\xC3\xA9\n", false},
        {words_to_bytes({encode::end_of_run}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(looks_like_text(c.bytes), c.text) << c.bytes;
}

// Every image the tree builds runs, and random word images are no text.
TEST(GuardedOutputs, RealImagesAreNoText) {
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLE_IMAGE_DIR))
        if (entry.path().extension() == ".bin") {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_FALSE(looks_like_text(bytes)) << entry.path();
        }
    uint32_t seed = 12345;
    for (int image = 0; image < 1000; ++image) {
        std::vector<uint32_t> words(8 + image % 16);  // eight words or more: text by chance is beyond reach
        for (uint32_t& word : words) word = seed = seed * 1664525 + 1013904223;
        EXPECT_FALSE(looks_like_text(words_to_bytes(words)));
    }
}

}  // namespace
