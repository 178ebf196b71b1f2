// The trace reader: the layouts a first line shows, and each column read and
// checked against the format.
#include "tracecmp/trace_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tracecmp/trace_file.h"

namespace {

TEST(TraceLayout, TheFirstLineTellsTheColumns) {
    struct case_ {
        std::string line;
        std::string has;  // the columns, a letter each: c p w d e
    };
    for (const case_& c : {
             case_{"1\t0\t0x000A000A\tADDI  r10, r0, 10\tr10=0x0000000A", "cpwde"},
             case_{"0\t0x000A000A\tr10=0x0000000A", "pwe"}, case_{"1\t0\t0x000A000A\tr10=0x0000000A", "cpwe"},
             case_{"0\t0x000A000A\tADDI  r10, r0, 10\tr10=0x0000000A", "pwde"},
             case_{"37\t0x10000014\t", "pwe"},  // an undefined function code: no effect
         }) {
        std::string error;
        std::optional<trace_layout> layout = layout_of(c.line, error);
        ASSERT_TRUE(layout) << c.line << ": " << error;
        std::string has;
        for (int i = 0; i < trace_fields; ++i)
            if (layout->has[i]) has += "cpwde"[i];
        EXPECT_EQ(has, c.has) << c.line;
    }
    std::string error;
    EXPECT_FALSE(layout_of("0 0x000A000A r10=0x0000000A", error));
    EXPECT_EQ(
        error,
        "1 columns: a trace line has five separated by tabs (count, pc, word, disassembly, effect), or three "
        "or four without the count or the disassembly");
    EXPECT_FALSE(layout_of("1\t2\t3\t4\t5\t6", error));
}

TEST(TraceRecord, EachColumnIsCheckedAgainstTheFormat) {
    std::string error;
    const trace_layout full = *layout_of("1\t2\t0x00000000\tx\t", error);
    struct case_ {
        std::string line, error;
    };
    // clang-format off
    for (const case_& c : {
             case_{"7\t12\t0x30010064\tSTORE r1, 100(r0)\tmem[100]=0x00000001", ""},
             case_{"8\t3\t0xa044fffd\tBL    r1, r4, loop\ttaken=yes", ""},
             case_{"9\t1048575\t0xE000FFFF\tJAL r0, -1\tr0=0x00000001 jump=1048575", ""},
             case_{"10\t6\t0x10000870\tGET   r2\tr2=0x00000100 get=EOF", ""},
             case_{"11\t8\t0x10800C78\tPUT   r3, r2\tr3=0x00000020 put=failed", ""},
             case_{"0\t1\t0x00000000\tx\t", "count '0' is not a count from 1"},
             case_{"1\t1048576\t0x00000000\tx\t", "pc '1048576' is not an address from 0 to 1048575"},
             case_{"1\t-1\t0x00000000\tx\t", "pc '-1' is not an address from 0 to 1048575"},
             case_{"1\t1\t0x0000000\tx\t", "word '0x0000000' is not a word (0x and eight hex digits)"},
             case_{"1\t1\t00000000FF\tx\t", "word '00000000FF' is not a word (0x and eight hex digits)"},
             case_{"1\t1\t0x00000000\tx\tr64=0x00000000", "effect item 'r64=0x00000000' is none of rN=0x........, "
                   "mem[A]=0x........, taken=yes|no, jump=A, get=0x..|EOF, put=0x..|failed"},
             case_{"1\t1\t0x00000000\tx\tr01=0x00000000", "effect item 'r01=0x00000000' is none of rN=0x........, "
                   "mem[A]=0x........, taken=yes|no, jump=A, get=0x..|EOF, put=0x..|failed"},
             case_{"1\t1\t0x00000000\tx\ttaken=maybe", "effect item 'taken=maybe' is none of rN=0x........, "
                   "mem[A]=0x........, taken=yes|no, jump=A, get=0x..|EOF, put=0x..|failed"},
             case_{"1\t1\t0x00000000\tx\tr1=0x00000000 ", "effect 'r1=0x00000000 ' is not a list of items "
                   "separated by single blanks"},
             case_{"1\t1\t0x00000000\tx\tr1=0x00000000\textra", "6 columns where the first line has 5"},
             case_{"1\t1\t0x00000000\tx", "4 columns where the first line has 5"},
         }) {
        // clang-format on
        trace_columns columns;
        trace_record r;
        error.clear();
        bool read = split_columns(c.line, full, columns, error) && read_record(columns, full, r, error);
        EXPECT_EQ(read, c.error.empty()) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
    }
    trace_columns columns;
    trace_record r;
    ASSERT_TRUE(split_columns("9\t7\t0xE000FFFF\tJAL r0, -1\tr0=0x00000001 jump=7", full, columns, error));
    ASSERT_TRUE(read_record(columns, full, r, error));
    EXPECT_EQ(r.count, 9u);
    EXPECT_EQ(r.pc, 7u);
    EXPECT_EQ(r.word, 0xE000FFFFu);
    EXPECT_EQ(r.disassembly, "JAL r0, -1");
    ASSERT_EQ(r.effect_items, 2);
    EXPECT_EQ(item_place(r.effect[0]), "r0");
    EXPECT_EQ(item_value(r.effect[0]), "0x00000001");
    EXPECT_EQ(r.effect[1].kind, effect_item::jump);
    EXPECT_EQ(r.effect[1].value, 7u);
}

TEST(NewlinesIn, CountsAtEveryAlignment) {
    std::string text = "a\n\nbc\n" + std::string(40, 'x') + "\n\n\xff\n\x0a";
    for (size_t start = 0; start < text.size(); ++start)
        for (size_t end = start; end <= text.size(); ++end)
            EXPECT_EQ(newlines_in(text.data() + start, end - start),
                      static_cast<uint64_t>(std::count(text.begin() + static_cast<long>(start),
                                                       text.begin() + static_cast<long>(end), '\n')));
}

}  // namespace
