// scenepack run as a program: scene text on standard input, words on
// standard output, faults on standard error.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "testing/hex_lines.h"
#include "testing/run_program.h"

namespace {

const std::string scenepack = program_path("scenepack");
constexpr uint32_t end_marker = 0xFFFFFFFF;

uint32_t bits(float value) { return std::bit_cast<uint32_t>(value); }

void expect_converts(const std::string& input, const std::vector<uint32_t>& words) {
    program_result result = run_program(scenepack, {}, input);
    EXPECT_EQ(result.out, words_to_bytes(words));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

TEST(Scenepack, WritesFloatOneInBothModes) {
    const std::string scene = "1 0 0 0 0 0 0 0 0 -1 -1 -1";
    program_result raw = run_program(scenepack, {}, scene);
    EXPECT_EQ(raw.out.substr(0, 4), std::string("\x00\x00\x80\x3F", 4));
    program_result hex = run_program(scenepack, {"-h"}, scene);
    EXPECT_EQ(hex.out.substr(0, 12), "00\n00\n80\n3F\n");
    EXPECT_EQ(hex.out, hex_lines(raw.out));
    EXPECT_EQ(hex.status, 0);
}

TEST(Scenepack, SmallestSceneIsNineFloatsAndThreeEndMarkers) {
    program_result result = run_program(scenepack, {}, "0 0 0 0 0 0 0 0 0 -1 -1 -1\n");
    EXPECT_EQ(result.out, std::string(36, '\0') + std::string(12, '\xFF'));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

TEST(Scenepack, ObjectTakesExtraVectorOnlyWhenItsFlagIsSet) {
    std::vector<uint32_t> words(9, 0);
    std::string input = "0 0 0 0 0 0 0 0 0\n";
    for (int flag : {0, -5}) {
        input += "7 8 9 " + std::to_string(flag);
        words.insert(words.end(), {7, 8, 9, static_cast<uint32_t>(flag)});
        for (int i = 1; i <= (flag ? 15 : 12); ++i) {
            input += " " + std::to_string(i) + ".5";
            words.push_back(bits(i + 0.5f));
        }
        input += "\n";
    }
    input += "-1 -1 -1\n";
    words.insert(words.end(), 3, end_marker);
    ASSERT_EQ(words.size(), 9u + 16 + 19 + 3);
    expect_converts(input, words);
}

TEST(Scenepack, NetworksHoldSeveralGroups) {
    std::vector<uint32_t> words(9, 0);
    words.insert(words.end(), {end_marker, 1, 2, end_marker, 3, end_marker, end_marker, 4, end_marker, 5,
                               0x80000000, 0x7FFFFFFF, end_marker, end_marker});
    expect_converts("0 0 0 0 0 0 0 0 0 -1\n1 2 -1 3 -1 -1\n4 -1 5 -2147483648 2147483647 -1 -1\n", words);
}

TEST(Scenepack, OnlyExactlyOneArgumentMinusHSelectsHexLines) {
    const std::string scene = "1 2 3 4 5 6 7 8 9 -1 -1 -1";
    const std::string raw = run_program(scenepack, {}, scene).out;
    ASSERT_EQ(raw.size(), 48u);
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        {{"-h"}, true},       {{"-hx"}, false},     {{"-H"}, false},
        {{"-h", "x"}, false}, {{"x", "-h"}, false}, {{"-h", "-h"}, false}};
    for (const auto& [args, hex] : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        program_result result = run_program(scenepack, args, scene);
        EXPECT_EQ(result.out, hex ? hex_lines(raw) : raw);
        EXPECT_EQ(result.status, 0);
    }
}

// A faulty scene keeps the words of every item before the fault, in either
// mode, and names the fault on one line with status 1.
TEST(Scenepack, StopsAtAFaultAfterTheItemsBeforeIt) {
    const std::string env = "1 1 1\n1 1 1 1 1 1\n";
    const std::vector<uint32_t> env_words(9, 0x3F800000);
    auto with_env = [&](std::vector<uint32_t> rest) {
        rest.insert(rest.begin(), env_words.begin(), env_words.end());
        return rest;
    };
    struct fault_case {
        std::string input;
        std::vector<uint32_t> words;
        std::string message;
    };
    const std::vector<fault_case> cases = {
        {"", {}, "environment: input ends before the section is complete"},
        {"1 1 1\n1.0x", {0x3F800000, 0x3F800000, 0x3F800000}, "line 2, environment: \"1.0x\" is not a float"},
        {env + "4 5 3.0 0", with_env({4, 5}), "line 3, objects: \"3.0\" is not an integer"},
        {env + "4 5 6 0 1 1 1 1 1 1e39",
         with_env({4, 5, 6, 0, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000}),
         "line 3, objects: \"1e39\" is outside the single-precision range"},
        {env + "4 5 6 1 1", with_env({4, 5, 6, 1, 0x3F800000}),
         "objects: input ends inside object 0 (counted from 0), which begins on line 3"},
        {env + "0 0 0 0  1 1 1  1 1 1  1 1 1  1 1 1\n\n  4 5",
         with_env({0, 0, 0, 0, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000,
                   0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000, 4, 5}),
         "objects: input ends inside object 1 (counted from 0), which begins on line 5"},
        {env + "0 0 0 0  1 1 1  1 1 1  1 1 1  1 1 1\n",
         with_env({0, 0, 0, 0, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000,
                   0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000}),
         "objects: input ends before the section is complete"},
        {env + "-1\n\n2 4294967296 -1", with_env({end_marker, 2}),
         "line 5, AND network: \"4294967296\" is outside the 32-bit integer range"},
        {env + "-1 2 -1", with_env({end_marker, 2, end_marker}),
         "AND network: input ends before the section is complete"},
        {env + "-1 -1 7 -1", with_env({end_marker, end_marker, 7, end_marker}),
         "OR network: input ends before the section is complete"},
        {env + "-1 -1 -1\n\t-1\n", with_env({end_marker, end_marker, end_marker}),
         "line 4: \"-1\" follows the end of the scene"},
        {env + "-1 -1 " + std::string(5000, '7'), with_env({end_marker, end_marker}),
         "line 3, OR network: \"" + std::string(40, '7') + "...\" is too long to be a number"},
        {env + "-1 -1 \"\xC3\xA9", with_env({end_marker, end_marker}),
         "line 3, OR network: \"\\x22\\xC3\\xA9\" is not an integer"},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.message);
        for (bool hex : {false, true}) {
            program_result result = run_program(
                scenepack, hex ? std::vector<std::string>{"-h"} : std::vector<std::string>{}, c.input);
            std::string bytes = words_to_bytes(c.words);
            EXPECT_EQ(result.out, hex ? hex_lines(bytes) : bytes);
            EXPECT_EQ(result.err, "scenepack: " + c.message + "\n");
            EXPECT_EQ(result.status, 1);
        }
    }
}

TEST(Scenepack, ReportsStreamsThatFail) {
    const std::string scene = "0 0 0 0 0 0 0 0 0 -1 -1 -1";
    program_result full = run_program("/bin/sh", {"-c", "exec \"$0\" > /dev/full", scenepack}, scene);
    EXPECT_EQ(full.err, "scenepack: standard output: No space left on device\n");
    EXPECT_EQ(full.status, 1);
    program_result directory = run_program("/bin/sh", {"-c", "exec \"$0\" < /", scenepack});
    EXPECT_EQ(directory.err, "scenepack: standard input: Is a directory\n");
    EXPECT_EQ(directory.status, 1);
}

// A million objects stream through, every word of them in order.
TEST(Scenepack, SceneOfAMillionObjects) {
    constexpr int objects = 1000000;
    std::string scene = "1 2 3 4 5 6 7 8 9\n";
    std::string expected =
        words_to_bytes({bits(1), bits(2), bits(3), bits(4), bits(5), bits(6), bits(7), bits(8), bits(9)});
    const std::string object = "7 8 9 0 1 2 3 4 5 6 7 8 9 1.5 2.5 3.5\n";
    const std::string object_bytes =
        words_to_bytes({7, 8, 9, 0, bits(1), bits(2), bits(3), bits(4), bits(5), bits(6), bits(7), bits(8),
                        bits(9), bits(1.5), bits(2.5), bits(3.5)});
    scene.reserve(scene.size() + objects * object.size() + 9);
    expected.reserve(expected.size() + objects * object_bytes.size() + 12);
    for (int i = 0; i < objects; ++i) {
        scene += object;
        expected += object_bytes;
    }
    scene += "-1 -1 -1\n";
    expected += words_to_bytes({end_marker, end_marker, end_marker});
    program_result result = run_program(scenepack, {}, scene);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.size(), expected.size());
    EXPECT_TRUE(result.out == expected);  // 64 MB: not worth printing
}

// --size writes the magic word, the width and the height ahead of the scene,
// in the format the other arguments choose as they would without it.
TEST(Scenepack, SizeHeaderAheadOfTheScene) {
    const std::string scene = "0 0 0 0 0 0 0 0 0 -1 -1 -1";
    const std::string scene_bytes =
        words_to_bytes(std::vector<uint32_t>(9, 0)) + words_to_bytes({end_marker, end_marker, end_marker});
    const struct {
        std::vector<std::string> args;
        uint32_t width, height;
        bool hex;
    } cases[] = {
        {{"--size", "640x480"}, 640, 480, false},
        {{"--size=16x12"}, 16, 12, false},
        {{"-h", "--size=1x2147483647"}, 1, 2147483647, true},
        {{"--size=3x4", "-h", "-h"}, 3, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const program_result r = run_program(scenepack, c.args, scene);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string bytes = words_to_bytes({0x7FC5495A, c.width, c.height}) + scene_bytes;
        EXPECT_EQ(r.out, c.hex ? hex_lines(bytes) : bytes);
    }
    for (const char* size :
         {"0x5", "16X12", "16x", "x12", "-3x4", "+3x4", "3x+4", "3x4x5", "2147483648x1", ""}) {
        SCOPED_TRACE(size);
        const program_result r = run_program(scenepack, {"--size=" + std::string(size)}, scene);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "scenepack: --size '" + std::string(size) +
                             "': expected WxH, two whole numbers from 1 (640x480)\n");
    }
    EXPECT_EQ(run_program(scenepack, {"--size"}, scene).status, 2);
}

}  // namespace
