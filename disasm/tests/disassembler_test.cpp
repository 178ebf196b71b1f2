// One word back into assembly text, for every form and every odd word.
#include "disasm/disassembler.h"

#include <gtest/gtest.h>

namespace {

struct disassembly_case {
    int64_t address;
    uint32_t word;
    const char* text;
};

TEST(Disassemble, EveryForm) {
    const disassembly_case cases[] = {
        {0, 0x00010005, "ADDI  r1, r0, 5"},
        {0, 0x0041FFFF, "ADDI  r1, r1, -1"},
        {0, 0x003F8000, "ADDI  r63, r0, -32768"},
        {0, 0x2005FFFF, "LOAD  r5, -1(r0)"},
        {0, 0x3FFF7FFF, "STORE r63, 32767(r63)"},
        {10, 0x40E0FFFE, "BEI   r3, -32, 9"},
        {5, 0x5FDF0000, "BNEI  r63, 31, 6"},
        {0, 0x603F000A, "BLI   r0, -1, 11"},
        {0, 0x7000FFFA, "BGEI  r0, 0, -5"},
        {0, 0x8000FFFF, "BE    r0, r0, 0"},
        {100, 0x90427FFF, "BNE   r1, r2, 32868"},
        {40000, 0xA0428000, "BL    r1, r2, 7233"},
        {3, 0xB0420000, "BGE   r1, r2, 4"},
        {0, 0xC1450001, "FBL   r5, r5, 2"},
        {7, 0xD0000000, "FBLE  r0, r0, 8"},
        {100, 0xE03F0014, "JAL   r63, 121"},
        {0, 0xFFC00000, "JR    r63, 0"},
        {0, 0x10420C00, "ADD   r3, r1, r2"},
        {0, 0x10420C10, "SUB   r3, r1, r2"},
        {0, 0x10420C60, "AND   r3, r1, r2"},
        {0, 0x10420C64, "OR    r3, r1, r2"},
        {0, 0x10420C68, "XOR   r3, r1, r2"},
        {0, 0x10420C6C, "XNOR  r3, r1, r2"},
        {0, 0x10420C80, "FADD  r3, r1, r2"},
        {0, 0x10420C90, "FSUB  r3, r1, r2"},
        {0, 0x10420CA0, "FMUL  r3, r1, r2"},
        {0, 0x10800404, "SIN   r1, r2"},
        {0, 0x10800408, "COS   r1, r2"},
        {0, 0x1080040C, "ATAN  r1, r2"},
        {0, 0x108004C0, "FINV  r1, r2"},
        {0, 0x108004E0, "FSQRT r1, r2"},
        {0, 0x10800478, "PUT   r1, r2"},
        {0, 0x10000470, "GET   r1"},
        {0, 0x10800420, "SLL   r1, r2, 0"},
        {0, 0x10800427, "SLL   r1, r2, 7"},
        {0, 0x10800440, "SRR   r1, r2, 0"},
        {0, 0x1080045F, "SRR   r1, r2, 31"},
    };
    for (const auto& c : cases) EXPECT_EQ(disassemble(c.word, c.address), c.text) << std::hex << c.word;
}

TEST(Disassemble, UndefinedFunctionCodesAndIgnoredBitsAreWords) {
    const disassembly_case cases[] = {
        {0, 0x10000014, ".word 0x10000014  ; undefined function code 5"},
        {0, 0x10000074, ".word 0x10000074  ; undefined function code 29"},
        {0, 0x100000FC, ".word 0x100000FC  ; undefined function code 63"},
        {0, 0x10420F00, ".word 0x10420F00  ; ADD r3, r1, r2 with ignored bits 0x00000300"},
        {0, 0x10420C03, ".word 0x10420C03  ; ADD r3, r1, r2 with ignored bits 0x00000003"},
        {0, 0x108504C0, ".word 0x108504C0  ; FINV r1, r2 with ignored bits 0x00050000"},
        {0, 0x10400470, ".word 0x10400470  ; GET r1 with ignored bits 0x00400000"},
        {0, 0x10810427, ".word 0x10810427  ; SLL r1, r2, 7 with ignored bits 0x00010000"},
        {0, 0xE0400000, ".word 0xE0400000  ; JAL r0, 1 with ignored bits 0x00400000"},
        {0, 0xFFC10000, ".word 0xFFC10000  ; JR r63, 0 with ignored bits 0x00010000"},
    };
    for (const auto& c : cases) EXPECT_EQ(disassemble(c.word, c.address), c.text) << std::hex << c.word;
}

// Targets and offsets from r0 are addresses: a label there names them.
TEST(Disassemble, LabelsNameAddresses) {
    const address_names names = {{4, "loop"}, {7, "table"}, {0, "start"}};
    const disassembly_case cases[] = {
        {5, 0x8000FFFE, "BE    r0, r0, loop"},
        {5, 0x8000FFFF, "BE    r0, r0, 5"},
        {3, 0x5040FFFC, "BNEI  r1, 0, start"},
        {2, 0xE03F0001, "JAL   r63, loop"},
        {0, 0x20050007, "LOAD  r5, table(r0)"},
        {0, 0x30050007, "STORE r5, table(r0)"},
        {0, 0x20450007, "LOAD  r5, 7(r1)"},  // from r1: no address
        {0, 0x20050008, "LOAD  r5, 8(r0)"},  // no label there
        {0, 0x00010007, "ADDI  r1, r0, 7"},  // an immediate is a number
        {0, 0xFFC00004, "JR    r63, 4"},
        {0, 0xE0400003, ".word 0xE0400003  ; JAL r0, loop with ignored bits 0x00400000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(disassemble(c.word, c.address, &names), c.text) << std::hex << c.word;
}

}  // namespace
