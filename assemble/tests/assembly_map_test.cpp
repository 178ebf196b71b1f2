// The symbol map that an assembly gives: each label's kind from what it
// names, constants with their values, and the data ranges.
#include <gtest/gtest.h>

#include "assemble/assembler.h"

namespace {

TEST(AssemblyMap, SymbolsInTheirOrderAndDataRanges) {
    const assembly a = assemble(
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
        "end:\n");
    ASSERT_TRUE(a.errors.empty()) << error_text(a.errors[0]);
    EXPECT_EQ(symbol_map_text(a.map),
              "# symbol map: symbol NAME VALUE KIND, data START LENGTH KIND\n"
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
              "data 20 1 word\n");
    EXPECT_FALSE(a.map.image);
}

}  // namespace
