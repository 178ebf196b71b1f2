// The profile's functions, costs and files from hand-made profiles.
#include <gtest/gtest.h>

#include "assemble/assembler.h"
#include "profile/flame_graph.h"
#include "profile/folded_stacks.h"
#include "profile/function_costs.h"
#include "profile/image_functions.h"
#include "profile/profile_json.h"
#include "profile/profile_report.h"
#include "profile/profile_words.h"
#include "profile/text_escape.h"

namespace {

TEST(ImageFunctions, CallTargetsStartFunctionsNamedByTheirLabels) {
    assembly program = assemble(R"(
main:   CALL f
        JAL r5, g
        JAL r0, skip               ; a jump, not a call
skip:   BE r0, r0, skip
f:      RET
inside: JR r63, 0
g:      JR r5, 0
table:  .word 0xE03F0000          ; data: no call, whatever it reads as
)");
    ASSERT_TRUE(program.errors.empty());
    const std::vector<profile_function> named = image_functions(program.words, &program.map);
    ASSERT_EQ(named.size(), 3u);
    EXPECT_EQ(named[0].name, "main");
    EXPECT_EQ(named[1].name, "f");
    EXPECT_EQ(named[1].start, 4u);
    EXPECT_EQ(named[1].end, 6u);  // inside is a place in f
    EXPECT_EQ(named[2].name, "g");
    EXPECT_EQ(named[2].end, memory_words);
    // Without the map every word is an instruction: the data word at 7 calls 8.
    const std::vector<profile_function> unnamed = image_functions(program.words, nullptr);
    ASSERT_EQ(unnamed.size(), 4u);
    EXPECT_EQ(unnamed[0].name, "@0");
    EXPECT_EQ(unnamed[3].name, "@8");
}

// main (0..9) calls f (10..19) twice; f calls itself once, and g (20..) once.
run_profile recursive_profile() {
    run_profile p;
    p.image_name = "r.bin";
    p.image = image_stamp{80, 0x1234ABCD};
    p.functions = {{"main", 0, 10}, {"f", 10, 20}, {"g", 20, memory_words}};
    // root, main, main;f, main;f;f, main;f;g, main;f;f;g
    p.contexts = {{0, no_profile_function, 0}, {0, 0, 6}, {1, 1, 10}, {2, 1, 4}, {2, 2, 3}, {3, 2, 2}};
    p.calls = {{{0, 1}, 2}, {{1, 1}, 1}, {{1, 2}, 2}};
    p.words = {{0, 6, 1, 0, 0, 0}, {10, 14, 2, 1, 3, 0}, {20, 5, 1, 1, 0, 0}};
    p.total = 25;
    p.ferr = 4;
    p.pferr = 2;
    p.lerr = 3;
    return p;
}

TEST(FunctionCosts, InclusiveCountsARecursionOnceAndEdgesTheirCalls) {
    const run_profile p = recursive_profile();
    const std::vector<function_cost> costs = function_costs(p);
    ASSERT_EQ(costs.size(), 3u);
    EXPECT_EQ(costs[0].function, 1u);  // f: self 14, the most
    EXPECT_EQ(costs[0].self, 14u);
    EXPECT_EQ(costs[0].inclusive, 19u);  // 10 + 4 + 3 + 2, the inner f not again
    EXPECT_EQ(costs[0].calls, 3u);
    EXPECT_EQ(costs[0].lerr, 3u);
    EXPECT_EQ(costs[1].function, 0u);
    EXPECT_EQ(costs[1].inclusive, 25u);
    EXPECT_EQ(costs[2].inclusive, 5u);
    ASSERT_EQ(costs[0].callers.size(), 2u);
    EXPECT_EQ(costs[0].callers[0].function, 0u);
    EXPECT_EQ(costs[0].callers[0].calls, 2u);
    ASSERT_EQ(costs[0].callees.size(), 2u);
    EXPECT_EQ(costs[0].callees[0].function, 2u);  // g, 2 calls, 5 instructions
    EXPECT_EQ(costs[0].callees[0].inclusive, 5u);
    EXPECT_EQ(costs[0].callees[1].inclusive, 6u);  // f from f: the outermost f;f only
}

TEST(FoldedStacks, OneSortedLinePerContextAddingUpToTotal) {
    EXPECT_EQ(folded_text(recursive_profile()), "main 6\nmain;f 10\nmain;f;f 4\nmain;f;f;g 2\nmain;f;g 3\n");
}

TEST(ProfileWords, TheReportsWordsReadBack) {
    run_profile p = recursive_profile();
    for (bool timed : {false, true}) {
        if (timed) {
            p.clock_mhz = 50;
            p.words[1].cycles = 99;
        }
        const profile_reading read = read_profile_words(profile_report(p));
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(read.image, p.image);
        EXPECT_EQ(read.total, 25u);
        EXPECT_EQ(read.has_cycles, timed);
        ASSERT_EQ(read.words.size(), 3u);
        EXPECT_EQ(read.words[1].address, 10u);
        EXPECT_EQ(read.words[1].executions, 14u);
        EXPECT_EQ(read.words[1].pferr, 1u);
        EXPECT_EQ(read.words[1].lerr, 3u);
        EXPECT_EQ(read.words[1].cycles, timed ? 99u : 0u);
    }
}

TEST(ProfileWords, WrongReportsAreNamedByLine) {
    const std::string words =
        "Words: the counts of every word that counted any\n\n"
        "   address   executions       FERR      PFERR       LERR\n";
    const struct {
        std::string text, error;
    } cases[] = {
        {"TOTAL 3\n", "line 2: no words section (\"Words: the counts of every word that counted any\")"},
        {"image 12 1234\n" + words, "line 1: an image line is 'image BYTES 0xCHECKSUM'"},
        {words + "1 2 3 4\n", "line 4: a word's line has 5 counts"},
        {words + "1 2 3 4 x\n", "line 4: 'x' is not a count"},
        {words + "1048576 1 0 0 0\n", "line 4: address 1048576 lies outside the memory"},
        {words + "5 1 0 0 0\n5 1 0 0 0\n", "line 5: the addresses are not ascending"},
        {"Words: the counts of every word that counted any\nx\n",
         "line 2: a blank line should follow the heading of the words"},
        {"Words: the counts of every word that counted any\n\naddress\n",
         "line 3: not the columns of the words"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_profile_words(c.text).error, c.error) << c.text;
}

TEST(ProfileReport, FlatProfileAndCallGraphLines) {
    const std::string report = profile_report(recursive_profile());
    for (
        const char* line : {
            "image 80 0x1234ABCD\nTOTAL 25\nFERR 4\nPFERR 2\nLERR 3\n",
            "          14   56.00   56.00            19  76.00            3          2          1          3  f\n",
            "                                             2      main [2]\n"
            "                                             1      f [1]\n"
            "[1]              14            19            3  f [1]\n"
            "                                5            2      g [3]\n"
            "                                6            1      f [1]\n",
        })
        EXPECT_NE(report.find(line), std::string::npos) << line << "in\n" << report;
}

TEST(ProfileJson, NamesAndFilesAreEscapedAndValid) {
    run_profile p = recursive_profile();
    p.image_name = "a \"b\"\\\x01\xff.bin";
    const std::string json = profile_json(p);
    EXPECT_EQ(json.rfind("{\"image\": \"a \\\"b\\\"\\\\\\u0001?.bin\", \"image_bytes\": 80, ", 0), 0u)
        << json;
    EXPECT_NE(json.find("{\"stack\": [\"main\", \"f\", \"f\", \"g\"], \"instructions\": 2}"),
              std::string::npos);
    EXPECT_EQ(valid_utf8("\xc3\xa4\xc3\x28\xed\xa0\x80\xf0\x9f\x98\x80"), "\xc3\xa4?(???\xf0\x9f\x98\x80");
    EXPECT_EQ(xml_text("<a & 'b'>\x02"), "&lt;a &amp; &apos;b&apos;&gt;?");
}

TEST(FlameGraph, ABoxPerContextAsWideAsItsInstructions) {
    const std::string svg = flame_graph_svg(recursive_profile());
    EXPECT_EQ(svg.rfind("<?xml ", 0), 0u);
    EXPECT_NE(svg.find("TOTAL 25 instructions"), std::string::npos);
    // main holds everything: the whole width between the margins.
    EXPECT_NE(svg.find("<title>main: 25 instructions, 100.00%, 6 of them its own</title><rect x=\"10.00\""),
              std::string::npos);
    EXPECT_NE(svg.find("width=\"1180.00\""), std::string::npos);
    // g from f: 3 of 25.
    EXPECT_NE(svg.find("<title>g: 3 instructions, 12.00%, 3 of them its own</title>"), std::string::npos);
    EXPECT_NE(svg.find("width=\"141.60\""), std::string::npos);
}

}  // namespace
