// Every engine against every other: the same programs, read_file and console
// answers on each, and every register, memory word, counter, cache tag, stop
// and output byte compared (engine_comparison.h).
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "isa/instruction_words.h"
#include "simulate/tests/assembled.h"
#include "testing/engine_comparison.h"

namespace {

comparison_input input_of(std::string image, std::string read_file, std::string answers, uint64_t limit) {
    comparison_input input;
    input.image = std::move(image);
    input.read_file = std::move(read_file);
    input.answers = std::move(answers);
    input.limit = limit;
    return input;
}

void expect_engines_agree(const comparison_input& input, const std::string& name) {
    EXPECT_EQ(engines_differ(input), "") << name;
}

std::string file_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

struct program_case {
    const char* name;
    const char* source;
    const char* read_file;
    const char* answers;
};

// Self-modifying code in every position a block engine can get wrong, and
// the control flow around blocks.
const program_case tricky_programs[] = {
    {"store ahead in the same straight run", R"(
        LOAD r1, new(r0)
        STORE r1, target(r0)
        ADDI r2, r0, 1
target: ADDI r3, r0, 1              ; runs as ADDI r3, r0, 2
end:    JAL r0, end
new:    ADDI r3, r0, 2
)",
     "", ""},
    {"a store over itself, run again", R"(
        ADDI r5, r0, 3
        LOAD r1, new(r0)
loop:
self:   STORE r1, self(r0)          ; becomes ADDI r4, r4, 1
        ADDI r5, r5, -1
        BNEI r5, 0, loop
end:    JAL r0, end
new:    ADDI r4, r4, 1
)",
     "", ""},
    {"a store behind it in its own block", R"(
        ADDI r5, r0, 4
        LOAD r1, new(r0)
loop:
first:  ADDI r4, r4, 1              ; becomes ADDI r4, r4, 16 after the first round
        ADDI r6, r6, 1
        STORE r1, first(r0)
        ADDI r5, r5, -1
        BNEI r5, 0, loop
end:    JAL r0, end
new:    ADDI r4, r4, 16
)",
     "", ""},
    {"a patched call target: the chain leads to a dropped block", R"(
        ADDI r5, r0, 3
loop:   JAL r63, callee
        LOAD r1, new(r0)
        STORE r1, callee(r0)
        ADDI r5, r5, -1
        BNEI r5, 0, loop
end:    JAL r0, end
callee: ADDI r7, r7, 1              ; becomes ADDI r7, r7, 100
        JR r63, 0
new:    ADDI r7, r7, 100
)",
     "", ""},
    {"a store in the middle of a long straight run, to the next word", R"(
        LOAD r1, new(r0)
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        STORE r1, next(r0)
next:   ADDI r3, r0, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
end:    JAL r0, end
new:    ADDI r3, r0, 7
)",
     "", ""},
    {"jumps into the middle of a block and returns through changing links", R"(
        ADDI r5, r0, 6
loop:   BLI r5, 3, low
        JAL r62, part
        BE r0, r0, next
low:    JAL r62, middle
next:   ADDI r5, r5, -1
        BNEI r5, 0, loop
end:    JAL r0, end
part:   ADDI r8, r8, 1
middle: ADDI r9, r9, 1
        ADDI r10, r10, 1
        JR r62, 0
)",
     "", ""},
    {"code at 0 and at 4096 calling each other: their fetch lines collide", R"(
        ADDI r5, r0, 5
loop:   ADDI r6, r6, 1
        ADDI r6, r6, 1
        JAL r63, far
        ADDI r5, r5, -1
        BNEI r5, 0, loop
end:    JAL r0, end
        .space 4091                 ; far at 4098: line 2, inside the calling block
far:    ADDI r7, r7, 1
        ADDI r7, r7, 1
        ADDI r7, r7, 1
        JR r63, 0
)",
     "", ""},
    {"a jump whose target shares a line with the jump's own block", R"(
        ADDI r5, r0, 5
loop:   ADDI r5, r5, -1
        ADDI r6, r6, 1              ; line 2, and the target's
        JAL r0, far
end:    JAL r0, end
        .space 4093
far:    BNEI r5, 0, loop            ; 4098: back to a line that nothing evicted
        JAL r0, end
)",
     "", ""},
    {"stepping through blocks, GET at the end of the data, answers c, x and b", R"(
        ADDI r5, r0, 3
loop:   GET r1
        ADDI r2, r2, 1
        ADDI r3, r3, 1
        BNEI r5, 0, more
        .word 0x10000014
more:   ADDI r5, r5, -1
        BNEI r5, -1, loop
end:    JAL r0, end
)",
     "ab", "c c x c b c c c c b b b b"},
    {"the instruction that ends the run shown while stepping", R"(
        .word 0x10000014
        ADDI r1, r0, 1
end:    JAL r0, end
)",
     "", "c c b"},
    {"a pc that runs off the end of memory and wraps to 0", R"(
        BNEI r1, 0, done
        ADDI r1, r0, 1
        JAL r0, -8
done:   JAL r0, done
)",
     "", "b b"},
};

TEST(Engines, AgreeOnSelfModifyingCodeAndControlFlow) {
    for (const program_case& c : tricky_programs)
        expect_engines_agree(input_of(assembled_image(c.source), c.read_file, c.answers, 3'000'000), c.name);
}

// The console writes "-d -b PC" into the words after the image: here they
// hold code that the program copied there and has run, and runs again after
// each stop.
TEST(Engines, AgreeWhenTheConsoleWritesIntoCodeAfterTheImage) {
    std::vector<uint32_t> words = assembled_words(R"(
        ADDI r5, r0, 3
        ADDI r1, r0, 0
copy:   LOAD r2, code(r1)           ; seven words to 64 on, just after the image
        STORE r2, 64(r1)
        ADDI r1, r1, 1
        BNEI r1, 7, copy
loop:   ADDI r3, r0, 64
        JR r3, 0                    ; there and back through r63
back:   .word 0x10000014            ; the stop: the console writes over words 64 on
        ADDI r5, r5, -1
        BNEI r5, 0, loop
end:    JAL r0, end
code:   ADDI r6, r6, 1
        ADDI r6, r6, 1
        ADDI r6, r6, 1
        ADDI r6, r6, 1
        ADDI r6, r6, 1
        ADDI r63, r0, back
        JR r63, 0
)");
    words.resize(64);  // 256 bytes: the whole image is the step command's prefix
    comparison_input input = input_of(words_to_bytes(words), "", "b b b b", 10000);
    EXPECT_EQ(engines_differ(input), "");
    run_outcome reference = run_on(engine_kind::reference, input);
    EXPECT_NE(reference.memory[64], words[13]) << "the console wrote over the copied code";
    EXPECT_NE(reference.output.find("TOTAL"), std::string::npos);
}

TEST(Engines, AgreeOnTheBenchmarksAndTheExamples) {
    const struct {
        std::string image;
        std::string read_file;
        std::string answers;
    } cases[] = {
        {BENCH_IMAGE_DIR "/integer_mix.bin", words_to_bytes({300}), ""},
        {BENCH_IMAGE_DIR "/memory_mix.bin", words_to_bytes({2}), ""},
        {BENCH_IMAGE_DIR "/float_mix.bin", words_to_bytes({300}), ""},
        {BENCH_IMAGE_DIR "/sincos_mix.bin", words_to_bytes({100}), ""},
        {EXAMPLE_IMAGE_DIR "/histogram.bin", file_bytes(EXAMPLE_SOURCE_DIR "/histogram.txt"), ""},
        {EXAMPLE_IMAGE_DIR "/mandelbrot.bin", "", "b"},
    };
    for (const auto& c : cases)
        expect_engines_agree(input_of(file_bytes(c.image), c.read_file, c.answers, 10'000'000), c.image);
}

// The programs of the differential fuzz target, from a fixed seed.
TEST(Engines, AgreeOnRandomPrograms) {
    std::mt19937 random(20261224);
    for (int i = 0; i < 200; ++i) {
        std::vector<uint8_t> bytes(64 + random() % 1024);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        expect_engines_agree(program_from_bytes(bytes.data(), bytes.size()),
                             "random program " + std::to_string(i));
    }
}

// Profiled, the engines count the same for every word, call context and
// call, and the words' counts add up to the table's: executions to TOTAL,
// each cache model's events to its counter, the taken branches and load-use
// pairs to theirs; the contexts' instructions to TOTAL too.
void expect_profiles_agree_and_add_up(comparison_input input, const std::string& name) {
    input.profiled = true;
    EXPECT_EQ(engines_differ(input), "") << name;
    const run_outcome reference = run_on(engine_kind::reference, input);
    int64_t total = 0;
    for (unsigned code = 0; code < opcode_count; ++code) total += reference.counters[code];
    uint64_t sums[6] = {}, in_contexts = 0;
    for (const profiled_word& w : reference.profile_words)
        for (uint64_t& sum : sums) {
            const uint64_t counts[] = {w.counts.executions, w.counts.ferr,  w.counts.pferr,
                                       w.counts.lerr,       w.counts.taken, w.counts.load_uses};
            sum += counts[&sum - sums];
        }
    for (const call_context& c : reference.contexts) in_contexts += c.instructions;
    const size_t events = opcode_count + function_count;  // FERR, PFERR, LERR, taken, load-use
    EXPECT_EQ(sums[0], static_cast<uint64_t>(total)) << name;
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(sums[i + 1], static_cast<uint64_t>(reference.counters[events + i])) << name << " " << i;
    EXPECT_EQ(in_contexts, static_cast<uint64_t>(total)) << name;
}

TEST(Engines, ProfilesAgreeAndAddUp) {
    for (const program_case& c : tricky_programs)
        expect_profiles_agree_and_add_up(
            input_of(assembled_image(c.source), c.read_file, c.answers, 3'000'000), c.name);
    expect_profiles_agree_and_add_up(
        input_of(file_bytes(BENCH_IMAGE_DIR "/integer_mix.bin"), words_to_bytes({300}), "", 100'000),
        "integer mix");
    std::mt19937 random(20261230);
    for (int i = 0; i < 200; ++i) {
        std::vector<uint8_t> bytes(64 + random() % 1024);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        expect_profiles_agree_and_add_up(program_from_bytes(bytes.data(), bytes.size()),
                                         "random program " + std::to_string(i));
    }
}

}  // namespace
