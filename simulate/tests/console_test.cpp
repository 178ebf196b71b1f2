// The step-mode console, byte for byte, through the real binary.
#include <gtest/gtest.h>

#include "isa/instruction_words.h"
#include "simulate/tests/assembled.h"
#include "simulate/tests/engine_choice.h"
#include "testing/run_program.h"

namespace {

const std::string separator(64, '-');
// Loads r5 and r21, finds read_file empty at word 7, counts three more
// instructions in r2 and ends at word 11.
const std::vector<uint32_t> get_program = assembled_words(R"(
        LOAD r5, r5_value(r0)
        LOAD r21, r21_value(r0)
        ADDI r0, r0, 0
        ADDI r0, r0, 0
        ADDI r0, r0, 0
        ADDI r0, r0, 0
        ADDI r0, r0, 0
        GET r1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
        ADDI r2, r2, 1
end:    JAL r0, end
r5_value:  .word 0x0000ABCD
r21_value: .word 0x12345678
)");

program_result run_image(const std::vector<uint32_t>& words, const std::string& answers,
                         const std::string& read_file = "") {
    temp_dir dir;
    dir.write("image.bin", words_to_bytes(words));
    dir.write("in.bin", read_file);
    return run_program(program_path("simulate"), simulate_args({"image.bin", "in.bin", "out.bin"}), answers,
                       dir.path());
}

// The dump, the prompt and its closing separator, for registers r1 = -1
// (after the failed GET), r2 = `r2`, r5 and r21 as loaded, r0 = `r0` (the
// link of the final JAL), all others 0.
std::string registers_and_prompt(uint32_t r2, uint32_t r0) {
    char line[128];
    std::string text;
    for (int j = 0; j < 16; ++j) {
        uint32_t values[4] = {0, 0, 0, 0};
        if (j == 0) values[0] = r0;
        if (j == 1) values[0] = 0xFFFFFFFF;
        if (j == 2) values[0] = r2;
        if (j == 5) values[0] = 0x0000ABCD, values[1] = 0x12345678;
        std::snprintf(line, sizeof line, "r%-2d: %08X  r%-2d: %08X  r%-2d: %08X  r%-2d: %08X  \n", j,
                      values[0], j + 16, values[1], j + 32, values[2], j + 48, values[3]);
        text += line;
    }
    return text + separator + "\npress 'c' to continue step-mode, 'b' to break, 'a' to abort.\n" + separator +
           "\n";
}

std::string stop(int pc, uint32_t word, const std::string& message, uint32_t r2, uint32_t r0 = 0) {
    char first[64];
    std::snprintf(first, sizeof first, "pc : %d, inst : 0x%08X\n", pc, word);
    return first + message + separator + "\n" + separator + "\n" + registers_and_prompt(r2, r0);
}

const std::string usb = "Message: USB exception detected\n";

TEST(Console, StopAtGetPrintsExactlyThisAndAbortEndsWithoutStatistics) {
    program_result r = run_image(get_program, "a");
    const std::string expected =
        "pc : 8, inst : 0x10000470\n"
        "Message: USB exception detected\n" +
        separator + "\n" + separator + "\n" +
        "r0 : 00000000  r16: 00000000  r32: 00000000  r48: 00000000  \n"
        "r1 : FFFFFFFF  r17: 00000000  r33: 00000000  r49: 00000000  \n"
        "r2 : 00000000  r18: 00000000  r34: 00000000  r50: 00000000  \n"
        "r3 : 00000000  r19: 00000000  r35: 00000000  r51: 00000000  \n"
        "r4 : 00000000  r20: 00000000  r36: 00000000  r52: 00000000  \n"
        "r5 : 0000ABCD  r21: 12345678  r37: 00000000  r53: 00000000  \n"
        "r6 : 00000000  r22: 00000000  r38: 00000000  r54: 00000000  \n"
        "r7 : 00000000  r23: 00000000  r39: 00000000  r55: 00000000  \n"
        "r8 : 00000000  r24: 00000000  r40: 00000000  r56: 00000000  \n"
        "r9 : 00000000  r25: 00000000  r41: 00000000  r57: 00000000  \n"
        "r10: 00000000  r26: 00000000  r42: 00000000  r58: 00000000  \n"
        "r11: 00000000  r27: 00000000  r43: 00000000  r59: 00000000  \n"
        "r12: 00000000  r28: 00000000  r44: 00000000  r60: 00000000  \n"
        "r13: 00000000  r29: 00000000  r45: 00000000  r61: 00000000  \n"
        "r14: 00000000  r30: 00000000  r46: 00000000  r62: 00000000  \n"
        "r15: 00000000  r31: 00000000  r47: 00000000  r63: 00000000  \n" +
        separator + "\n" + "press 'c' to continue step-mode, 'b' to break, 'a' to abort.\n" + separator +
        "\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(Console, AnswerSequences) {
    const uint32_t count = encode::addi(2, 2, 1);  // the three words after the GET
    const std::string first = stop(8, encode::get(1), usb, 0);
    struct sequence {
        const char* answers;
        std::string stops;
        bool statistics;
    } cases[] = {
        {"b", first, true},
        // two more stops after the next two instructions, without a message
        {"c c b", first + stop(9, count, "", 1) + stop(10, count, "", 2), true},
        // any other answer, upper case included, keeps the message pending
        {"x b", first + stop(9, count, usb, 1), true},
        {"A b", first + stop(9, count, usb, 1), true},
        // stepping onto the instruction that ends the run stops once more after it
        {"c c c c b",
         first + stop(9, count, "", 1) + stop(10, count, "", 2) + stop(11, count, "", 3) +
             stop(11, encode::end_of_run, "", 3, 12),
         true},
        {"c c c c a",
         first + stop(9, count, "", 1) + stop(10, count, "", 2) + stop(11, count, "", 3) +
             stop(11, encode::end_of_run, "", 3, 12),
         false},
        // standard input at its end counts as 'a'
        {"", first, false},
        {"c", first + stop(9, count, "", 1), false},
    };
    for (const sequence& c : cases) {
        SCOPED_TRACE(c.answers);
        program_result r = run_image(get_program, c.answers);
        EXPECT_EQ(r.status, 0);
        ASSERT_GE(r.out.size(), c.stops.size());
        EXPECT_EQ(r.out.substr(0, c.stops.size()), c.stops);
        std::string rest = r.out.substr(c.stops.size());
        if (c.statistics)
            EXPECT_EQ(rest.rfind("ADDI  :                      8  ADD   :", 0), 0u) << rest;
        else
            EXPECT_EQ(rest, "");
    }
}

// The image's last 256 bytes as its step-command prefix, padded with `fill`:
// blanks let the appended arguments join the command, a zero byte cuts them off.
std::string with_prefix(const std::vector<uint32_t>& words, const std::string& command, char fill = ' ') {
    std::string prefix = command;
    prefix.resize(256, fill);
    return words_to_bytes(words) + prefix;
}

TEST(Console, StepCommandOutputAppearsBetweenTheSeparators) {
    temp_dir dir;
    dir.write("image.bin",
              with_prefix({encode::no_op, encode::get(1), encode::end_of_run}, "echo listing for"));
    dir.write("in.bin", "");
    program_result r = run_program(program_path("simulate"),
                                   simulate_args({"image.bin", "in.bin", "out.bin"}), "a", dir.path());
    EXPECT_EQ(r.out.rfind("pc : 2, inst : 0x10000470\n" + usb + separator + "\nlisting for -d -b 2\n" +
                              separator + "\nr0 : ",
                          0),
              0u)
        << r.out;
}

TEST(Console, ZeroByteInThePrefixEndsTheCommand) {
    temp_dir dir;
    // .prefix pads with zero bytes: the console runs its text alone.
    dir.write("image.bin", assembled_image(R"(
        ADDI r0, r0, 0
        GET r1
end:    JAL r0, end
        .prefix "echo listing for"
)",
                                           true));
    dir.write("in.bin", "");
    program_result r = run_program(program_path("simulate"),
                                   simulate_args({"image.bin", "in.bin", "out.bin"}), "a", dir.path());
    EXPECT_NE(r.out.find(separator + "\nlisting for\n" + separator), std::string::npos) << r.out;
}

TEST(Console, ShortImageRunsNoCommand) {
    program_result r = run_image({encode::no_op, encode::get(1), encode::end_of_run}, "a");
    EXPECT_EQ(r.out.rfind("pc : 2, inst : 0x10000470\n" + usb + separator + "\n" + separator + "\nr0 : ", 0),
              0u);
}

// A 1,024-byte image: the arguments land in bytes 1,024 on, right after the
// image, and continue its prefix (here a command that prints nothing useful).
TEST(Console, AppendedArgumentsAreWrittenRightAfterTheImage) {
    std::vector<uint32_t> words(192, encode::no_op);
    words[7] = encode::get(1);
    words[8] = encode::load(3, 256, 0);
    words[9] = encode::load(4, 257, 0);
    words[10] = encode::undefined_function;  // a second stop
    words[11] = encode::end_of_run;
    std::string image = with_prefix(words, "echo");
    ASSERT_EQ(image.size(), 1024u);
    temp_dir dir;
    dir.write("image.bin", image);
    dir.write("in.bin", "");
    program_result r = run_program(program_path("simulate"),
                                   simulate_args({"image.bin", "in.bin", "out.bin"}), "b a", dir.path());
    EXPECT_NE(r.out.find(separator + "\n-d -b 8\n" + separator), std::string::npos);
    EXPECT_NE(r.out.find("Message: Undefined function detected\n" + separator + "\n-d -b 11\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("r3 : 2D20642D"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("r4 : 00382062"), std::string::npos);
}

TEST(Console, ImageEndingAtTheEndOfMemoryRunsNoCommand) {
    std::vector<uint32_t> words(1u << 20, encode::no_op);
    words[0] = encode::undefined_function;
    words[1] = encode::end_of_run;
    std::string image = words_to_bytes(words);
    image.replace(image.size() - 256, 4, "echo");  // would run "echo" if it ran anything
    temp_dir dir;
    dir.write("image.bin", image);
    dir.write("in.bin", "");
    program_result r = run_program(program_path("simulate"),
                                   simulate_args({"image.bin", "in.bin", "out.bin"}), "b", dir.path());
    EXPECT_EQ(r.out.rfind("pc : 1, inst : 0x10000014\nMessage: Undefined function detected\n" + separator +
                              "\n" + separator + "\n",
                          0),
              0u);
}

// The last word of memory raises its own message and takes pc out of the
// memory: the stop shows both, its own first, and so does the stop after an
// answer that keeps them.
TEST(Console, InstructionAtTheEndOfMemoryShowsItsOwnMessageAndTheWrap) {
    const struct {
        const char* word;
        std::string message;
    } cases[] = {{"0x10000470", usb}, {"0x10000014", "Message: Undefined function detected\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const std::vector<uint32_t> words = assembled_words(std::string(R"(
        LOAD r1, last_word(r0)
        STORE r1, -1(r0)        ; data addresses wrap: the last word of memory
        ADDI r2, r0, 16
        SLL r2, r2, 16
        JR r2, -1
last_word: .word )") + c.word + "\n");
        program_result r = run_image(words, "x a");
        const std::string messages = c.message + "Message: PC out of range detected\n";
        char first[64], second[64];
        std::snprintf(first, sizeof first, "pc : 0, inst : %s\n", c.word);
        std::snprintf(second, sizeof second, "pc : 1, inst : 0x%08X\n", words[0]);
        EXPECT_EQ(r.out.rfind(std::string(first) + messages + separator + "\n", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(std::string(second) + messages + separator + "\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.status, 0);
    }
}

// --listing: the stop lists the code as memory holds it now, with the
// labels and data of the map, and the image's step command does not run.
TEST(Console, ListingOptionShowsTheCodeAroundPcInsteadOfTheStepCommand) {
    temp_dir dir;
    write_assembled(dir, "image.bin", R"(
start:  ADDI r1, r0, 7
        STORE r1, count(r0)
        GET r2
end:    JAL r0, end
count:  .word 0
        .prefix "echo the step command ran"
)");
    dir.write("in.bin", "");
    program_result r =
        run_program(program_path("simulate"), simulate_args({"--listing", "image.bin", "in.bin", "out.bin"}),
                    "a", dir.path());
    EXPECT_EQ(r.out.rfind("pc : 3, inst : 0x10000870\n" + usb + separator +
                              "\n"
                              "                      start:\n"
                              "         0  00010007  ADDI  r1, r0, 7\n"
                              "         1  30010004  STORE r1, count(r0)\n"
                              "         2  10000870  GET   r2\n"
                              "                      end:\n"
                              "=>       3  E000FFFF  JAL   r0, end\n"
                              "                      count:\n"
                              "         4  00000007  .word 0x00000007\n" +
                              separator + "\nr0 : ",
                          0),
              0u)
        << r.out;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

}  // namespace
