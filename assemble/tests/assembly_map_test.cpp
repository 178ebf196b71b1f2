// The symbol map that an assembly gives: each label's kind from what it
// names, constants with their values, and the data ranges.
#include <gtest/gtest.h>

#include "assemble/assembler.h"
#include "assemble/source_files.h"

namespace {

TEST(AssemblyMap, SymbolsInTheirOrderAndDataRanges) {
    const std::string source =
        "SIZE = 2\n"
        "start: LI r1, table\n"    // 0..2
        "       HALT\n"            // 3
        "table: .word 1, 2\n"      // 4, 5
        "       .word 3\n"         // 6: joins the range before
        "pi:    .float 3.14159\n"  // 7
        "text:  .asciz \"hi\"\n"   // 8..10
        "buf:   .space SIZE\n"     // 11, 12
        "       .align 4\n"        // 13..15
        "code:  BREAK\n"           // 16: BREAK's word is code
        "       .org 20\n"         // 17..19
        "two: three: .word 7\n"    // 20
        "NEGATIVE = -5\n"
        "end:\n";
    const assembly a = assemble(source);
    ASSERT_TRUE(a.errors.empty()) << error_text(a.errors[0]);
    char source_entry[64];
    std::snprintf(source_entry, sizeof source_entry, "source 1 %u 0x%08X \"\"\n", stamp_of(source).bytes,
                  stamp_of(source).checksum);
    EXPECT_EQ(symbol_map_text(a.map),
              "# symbol map (isa/symbol_map.h): symbol NAME VALUE KIND, data START LENGTH KIND,\n"
              "# source N BYTES CHECKSUM \"PATH\", line START LENGTH N LINE\n"
              "map 2\n"
              "symbol SIZE 2 constant\n"
              "symbol start 0 code\n"
              "symbol table 4 data\n"
              "symbol pi 7 data\n"
              "symbol text 8 data\n"
              "symbol buf 11 data\n"
              "symbol code 16 code\n"
              "symbol two 20 data\n"
              "symbol three 20 data\n"
              "symbol NEGATIVE -5 constant\n"
              "symbol end 21 code\n"
              "data 4 3 word\n"
              "data 7 1 float\n"
              "data 8 3 ascii\n"
              "data 11 5 space\n"
              "data 17 3 space\n"
              "data 20 1 word\n" +
                  std::string(source_entry) +
                  "line 0 3 1 2\n"
                  "line 3 1 1 3\n"
                  "line 4 2 1 4\n"
                  "line 6 1 1 5\n"
                  "line 7 1 1 6\n"
                  "line 8 3 1 7\n"
                  "line 11 2 1 8\n"
                  "line 13 3 1 9\n"
                  "line 16 1 1 10\n"
                  "line 17 3 1 11\n"
                  "line 20 1 1 12\n");
    EXPECT_FALSE(a.map.image);
}

// A compiler's output, assembled as it is made, is no file to show: only
// the words a .loc names have a line.
TEST(AssemblyMap, OnlyTheLocLinesWhenTheSourceIsNoFile) {
    assembly_options options;
    options.own_lines = false;
    const assembly a =
        assemble("        NOP\n        .loc \"a.c\", 3\n        NOP\n        .loc\n        NOP\n", options);
    ASSERT_TRUE(a.errors.empty()) << error_text(a.errors[0]);
    ASSERT_EQ(a.map.lines.size(), 1u);
    EXPECT_EQ(a.map.lines[0].start, 1u);
    EXPECT_EQ(a.map.lines[0].length, 1u);
    EXPECT_EQ(a.map.lines[0].line, 3u);
    EXPECT_EQ(a.map.sources.at(a.map.lines[0].file).path, "a.c");
}

// Each word's line: that of its statement, in the file it was read from; a
// macro's words come from the line that used it; .loc names another file's
// line (a C source) for the words after it, until .loc alone or the end of
// its file.
TEST(AssemblyMap, EveryWordHasItsSourceLine) {
    assembly_options options;
    options.source_name = "src/prog.s";
    options.read_include = [](const std::string& path) {
        included_text found;
        found.exists = path == "src/lib.inc";
        found.text = "        NOP\n        .loc \"other.c\", 9\n        NOP\n";
        return found;
    };
    const assembly a = assemble(
        ".macro twice\n"                  // 1
        "        NOP\n"                   // 2
        "        NOP\n"                   // 3
        ".endm\n"                         // 4
        "start:  twice\n"                 // 5: words 0, 1
        "        .include \"lib.inc\"\n"  // 6: words 2 (lib.inc:1), 3 (other.c:9)
        "        .loc \"prog.c\", 12\n"   // 7
        "        LI r1, 0x12345\n"        // 8: words 4 to 6 (prog.c:12)
        "        .loc \"prog.c\", 13\n"
        "        twice\n"  // 10: words 7, 8 (prog.c:13)
        "        .loc\n"
        "        HALT\n",  // 12: word 9 (prog.s:12)
        options);
    ASSERT_TRUE(a.errors.empty()) << error_text(a.errors[0]);
    ASSERT_EQ(a.map.sources.size(), 4u);
    EXPECT_EQ(a.map.sources[0].path, "src/prog.s");
    EXPECT_EQ(a.map.sources[1].path, "src/lib.inc");
    EXPECT_EQ(a.map.sources[2].path, "src/other.c");
    EXPECT_FALSE(a.map.sources[2].stamp);
    EXPECT_EQ(a.map.sources[3].path, "src/prog.c");
    EXPECT_EQ(a.map.sources[1].stamp, stamp_of("        NOP\n        .loc \"other.c\", 9\n        NOP\n"));
    const struct {
        uint32_t start, length, file, line;
    } expected[] = {{0, 2, 0, 5}, {2, 1, 1, 1}, {3, 1, 2, 9}, {4, 3, 3, 12}, {7, 2, 3, 13}, {9, 1, 0, 12}};
    ASSERT_EQ(a.map.lines.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.map.lines[i].start, expected[i].start);
        EXPECT_EQ(a.map.lines[i].length, expected[i].length);
        EXPECT_EQ(a.map.lines[i].file, expected[i].file);
        EXPECT_EQ(a.map.lines[i].line, expected[i].line);
    }
    const struct {
        const char* source;
        const char* error;
    } wrong[] = {
        {".loc \"a.c\"\n", ".loc takes a file and a line, or nothing"},
        {".loc a.c, 3\n", "expected a double-quoted string, got a.c"},
        {".loc \"a.c\", 0\n", ".loc line 0 out of range (1 to 2147483647)"},
        {".loc \"a.c\", 1, 2\n", ".loc takes 0 or 2 operands, got 3"},
    };
    for (const auto& w : wrong) {
        const assembly bad = assemble(w.source);
        ASSERT_EQ(bad.errors.size(), 1u) << w.source;
        EXPECT_EQ(bad.errors[0].message, w.error) << w.source;
    }
}

}  // namespace
