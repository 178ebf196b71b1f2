// The listing: each line with its address and words, included files and
// macro expansions in place, then the symbol table.
#include "assemble/source_listing.h"

#include <gtest/gtest.h>

#include "assemble/assembler.h"
#include "testing/run_program.h"

namespace {

TEST(SourceListing, LinesWordsIncludesMacrosAndSymbols) {
    temp_dir dir;
    dir.write("defs.s",
              "COUNT = 3\n.macro twice reg\n  ADD \\reg, \\reg, \\reg\n  ADD \\reg, \\reg, \\reg\n.endm\n");
    const std::string source =
        "; counts down\n"
        "        .include \"defs.s\"\n"
        "        LI r1, COUNT\n"
        "loop:   ADDI r1, r1, -1\n"
        "        twice r2\n"
        "        BNEI r1, 0, loop\n"
        "        LI r3, table\n"
        "        HALT\n"
        "table:  .space 5, -1\n"
        "        .ascii \"ab\"\n";
    dir.write("prog.s", source);
    assembly_options options;
    options.source_name = (dir / "prog.s").string();
    options.listing = true;
    const assembly a = assemble(source, options);
    ASSERT_TRUE(a.errors.empty()) << error_text(a.errors[0]);
    const std::string prog = (dir / "prog.s").string(), defs = (dir / "defs.s").string();
    EXPECT_EQ(a.listing, "==== " + prog +
                             "\n"
                             "    1                     ; counts down\n"
                             "    2                             .include \"defs.s\"\n"
                             "\n"
                             "==== " +
                             defs +
                             "\n"
                             "    1                     COUNT = 3\n"
                             "    2                     .macro twice reg\n"
                             "    3                       ADD \\reg, \\reg, \\reg\n"
                             "    4                       ADD \\reg, \\reg, \\reg\n"
                             "    5                     .endm\n"
                             "\n"
                             "==== " +
                             prog +
                             "\n"
                             "    3        0  00010003          LI r1, COUNT\n"
                             "    4        1  0041FFFF  loop:   ADDI r1, r1, -1\n"
                             "    5                             twice r2\n"
                             "\n"
                             "==== " +
                             defs +
                             "\n"
                             "    3+       2  10820800    ADD r2, r2, r2\n"
                             "    4+       3  10820800    ADD r2, r2, r2\n"
                             "\n"
                             "==== " +
                             prog +
                             "\n"
                             "    6        4  5040FFFC          BNEI r1, 0, loop\n"
                             "    7        5  00030000          LI r3, table\n"
                             "             6  10C00C30\n"
                             "             7  00C30009\n"
                             "    8        8  8000FFFF          HALT\n"
                             "    9        9  FFFFFFFF  table:  .space 5, -1\n"
                             "                          (4 more words of FFFFFFFF, to 13)\n"
                             "   10       14  00000061          .ascii \"ab\"\n"
                             "            15  00000062\n"
                             "\n"
                             "==== symbols\n"
                             "name         value  hex         kind      defined at\n"
                             "COUNT            3  0x00000003  constant  " +
                             defs +
                             ":1\n"
                             "loop             1  0x00000001  code      " +
                             prog +
                             ":4\n"
                             "table            9  0x00000009  data      " +
                             prog + ":9\n");
}

TEST(SourceListing, RunsOfEqualWordsAndWideValues) {
    const uint32_t words[] = {7, 7, 0, 0, 0, 0, 5};
    const listing_line lines[] = {{"a.s", 1, "x: .word 7, 7", false, 0, std::span(words, 2)},
                                  {"a.s", 2, ".space 4", false, 2, std::span(words + 2, 4)},
                                  {"a.s", 3, "", false, 6, std::span(words + 6, 1)}};
    const listing_symbol symbols[] = {{"a_rather_long_name", -1, symbol_kind::constant, "a.s:1"},
                                      {"BIG", int64_t{1} << 40, symbol_kind::constant, "a.s:2"}};
    EXPECT_EQ(source_listing(lines, symbols),
              "==== a.s\n"
              "    1        0  00000007  x: .word 7, 7\n"
              "             1  00000007\n"
              "    2        2  00000000  .space 4\n"
              "                          (3 more words of 00000000, to 5)\n"
              "    3        6  00000005\n"
              "\n"
              "==== symbols\n"
              "name                      value  hex         kind      defined at\n"
              "BIG                 1099511627776  0x0000010000000000  constant  a.s:2\n"
              "a_rather_long_name           -1  0xFFFFFFFF  constant  a.s:1\n");
}

}  // namespace
