// Programs that outgrow the reach of an immediate (16 bits): data above
// address 32,767, reached through a register; a frame of more than 32,767
// words, whose slots sp reaches through t22; code longer than 32,767
// words, whose calls go through t22 and a stub before each function, and
// whose switch tables lie too high for LOAD's immediate.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "compile/tests/compiled_run.h"

namespace {

const char selector[] =
    "int code(int n) {\n"
    "    switch (n) {\n"
    "        case 0: return 10; case 1: return 11; case 2: return 12;\n"
    "        case 3: return 13; case 4: return 14; case 5: return 15;\n"
    "        default: return -1;\n"
    "    }\n"
    "}\n";

TEST(LongPrograms, DataAboveTheImmediatesReach) {
    EXPECT_EQ(run_c("#include <stdio.h>\n"
                    "int low[32700];\n"
                    "int high[40000];\n"
                    "int main(void) {\n"
                    "    for (int i = 0; i < 40000; i++) high[i] = i * 3;\n"
                    "    low[32699] = 5;\n"
                    "    int sum = 0;\n"
                    "    for (int i = 0; i < 40000; i += 1000) sum += high[i];\n"
                    "    printf(\"%d %d %d\\n\", sum, high[39999], low[32699]);\n"
                    "    return 0;\n"
                    "}\n"),
              "2340000 119997 5\n");
}

TEST(LongPrograms, FramesBeyondTheImmediatesReach) {
    EXPECT_EQ(
        run_c(
            "#include <stdio.h>\n"
            "static int total(const int *v, int n) { int s = 0; for (int i = 0; i < n; i++) s += v[i]; return s; }\n"
            "int sum_big(int k) {\n"
            "    int buffer[40000];\n"
            "    int after = k;\n"
            "    for (int i = 0; i < 40000; i++) buffer[i] = i % 7;\n"
            "    buffer[39999] = k;\n"
            "    return total(buffer, 40000) + after;\n"
            "}\n"
            "int main(void) { printf(\"%d\\n\", sum_big(100)); return 0; }\n"),
        "120194\n");
}

TEST(LongPrograms, CodeBeyondTheReachOfCalls) {
    // grow is 9,000 statements, some 36,000 words: what follows it lies
    // beyond JAL's reach of main.
    std::string source = "#include <stdio.h>\nint v;\nvoid grow(void) {\n";
    uint32_t v = 0;
    for (int i = 0; i < 9000; i++) {
        source += "    v = v * 5 + " + std::to_string(i % 1000) + ";\n";
        v = v * 5 + static_cast<uint32_t>(i % 1000);
    }
    source += "}\n";
    source += selector;
    source +=
        "int main(void) {\n"
        "    grow();\n"
        "    int codes = 0;\n"
        "    for (int i = -1; i < 8; i++) codes += code(i);\n"
        "    printf(\"%d %u\\n\", codes, (unsigned)v);\n"
        "    return 0;\n"
        "}\n";
    EXPECT_EQ(run_c(source), "72 " + std::to_string(v) + "\n");
}

}  // namespace
