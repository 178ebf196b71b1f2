// The instruction trace of simulate, through the real binary: a program of
// every kind of instruction against its trace written out by hand, the start
// at a label, standard error, and the same trace from both engines.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assemble/assembler.h"
#include "isa/symbol_map.h"
#include "simulate/tests/engine_choice.h"
#include "testing/run_program.h"

namespace {

const std::string every_kind = R"(
        ADDI r1, r0, 5
        ADDI r2, r0, -3
        STORE r1, cell(r0)
        LOAD r3, cell(r0)
        BEI r1, 5, one
one:    BNEI r1, 5, one
        BLI r2, 0, two
two:    BGEI r2, 0, two
        BE r1, r3, three
three:  BNE r1, r3, three
        BL r2, r1, four
four:   BGE r2, r1, four
        FBL r2, r1, five
five:   FBLE r2, r1, five
        ADD r4, r1, r2
        SUB r5, r1, r2
        SLL r6, r1, 4
        SRR r7, r2, 1
        AND r8, r1, r3
        OR r9, r1, r2
        XOR r10, r1, r2
        XNOR r11, r1, r2
        LI r12, 0x3F800000      ; 1.0
        FADD r13, r12, r12
        FSUB r14, r13, r12
        FMUL r15, r13, r13
        FINV r16, r13
        FSQRT r17, r15
        SIN r18, r0
        COS r19, r0
        ATAN r20, r0
        GET r21
        PUT r22, r21
        GET r23                 ; the end of read_file: a stop
        .word 0x10000014        ; an undefined function code: a stop
        JAL r63, sub
end:    BE r0, r0, end
sub:    JR r63, 0
cell:   .word 0
)";

struct traced {
    const char *pc, *word, *disassembly, *effect;
};

// The trace of every_kind with read_file "A", one line per row, counted from 1.
const traced every_kind_trace[] = {
    {"0", "0x00010005", "ADDI  r1, r0, 5", "r1=0x00000005"},
    {"1", "0x0002FFFD", "ADDI  r2, r0, -3", "r2=0xFFFFFFFD"},
    {"2", "0x30010027", "STORE r1, cell(r0)", "mem[39]=0x00000005"},
    {"3", "0x20030027", "LOAD  r3, cell(r0)", "r3=0x00000005"},
    {"4", "0x40450000", "BEI   r1, 5, one", "taken=yes"},
    {"5", "0x5045FFFF", "BNEI  r1, 5, one", "taken=no"},
    {"6", "0x60800000", "BLI   r2, 0, two", "taken=yes"},
    {"7", "0x7080FFFF", "BGEI  r2, 0, two", "taken=no"},
    {"8", "0x80430000", "BE    r1, r3, three", "taken=yes"},
    {"9", "0x9043FFFF", "BNE   r1, r3, three", "taken=no"},
    {"10", "0xA0810000", "BL    r2, r1, four", "taken=yes"},
    {"11", "0xB081FFFF", "BGE   r2, r1, four", "taken=no"},
    {"12", "0xC0810000", "FBL   r2, r1, five", "taken=yes"},  // a set sign bit is below
    {"13", "0xD081FFFF", "FBLE  r2, r1, five", "taken=no"},
    {"14", "0x10421000", "ADD   r4, r1, r2", "r4=0x00000002"},
    {"15", "0x10421410", "SUB   r5, r1, r2", "r5=0x00000008"},
    {"16", "0x10401824", "SLL   r6, r1, 4", "r6=0x00000050"},
    {"17", "0x10801C41", "SRR   r7, r2, 1", "r7=0xFFFFFFFE"},
    {"18", "0x10432060", "AND   r8, r1, r3", "r8=0x00000005"},
    {"19", "0x10422464", "OR    r9, r1, r2", "r9=0xFFFFFFFD"},
    {"20", "0x10422868", "XOR   r10, r1, r2", "r10=0xFFFFFFF8"},
    {"21", "0x10422C6C", "XNOR  r11, r1, r2", "r11=0x00000007"},
    {"22", "0x000C007F", "ADDI  r12, r0, 127", "r12=0x0000007F"},  // LI, in two words
    {"23", "0x13003037", "SLL   r12, r12, 23", "r12=0x3F800000"},
    {"24", "0x130C3480", "FADD  r13, r12, r12", "r13=0x40000000"},
    {"25", "0x134C3890", "FSUB  r14, r13, r12", "r14=0x3F800000"},
    {"26", "0x134D3CA0", "FMUL  r15, r13, r13", "r15=0x40000002"},
    {"27", "0x134040C0", "FINV  r16, r13", "r16=0x3FFFFFF7"},
    {"28", "0x13C044E0", "FSQRT r17, r15", "r17=0x40000000"},
    {"29", "0x10004804", "SIN   r18, r0", "r18=0x33526000"},
    {"30", "0x10004C08", "COS   r19, r0", "r19=0x40000000"},
    {"31", "0x1000500C", "ATAN  r20, r0", "r20=0x00000000"},
    {"32", "0x10005470", "GET   r21", "r21=0x00000041 get=0x41"},
    {"33", "0x15405878", "PUT   r22, r21", "r22=0x00000041 put=0x41"},
    {"34", "0x10005C70", "GET   r23", "r23=0xFFFFFFFF get=EOF"},
    {"35", "0x10000014", ".word 0x10000014  ; undefined function code 5", ""},
    {"36", "0xE03F0001", "JAL   r63, sub", "r63=0x00000025 jump=38"},
    {"38", "0xFFC00000", "JR    r63, 0", "jump=37"},
    {"37", "0x8000FFFF", "BE    r0, r0, end", "taken=yes"},
};

std::string trace_of(size_t first_row, size_t first_count) {
    std::string text;
    for (size_t i = first_row; i < std::size(every_kind_trace); ++i) {
        const traced& t = every_kind_trace[i];
        text += std::to_string(first_count + i - first_row) + '\t' + t.pc + '\t' + t.word + '\t' +
                t.disassembly + '\t' + t.effect + '\n';
    }
    return text;
}

void write_program(const temp_dir& dir, const std::string& source, const std::string& read_file) {
    assembly program = assemble(source);
    for (const assembly_error& e : program.errors) ADD_FAILURE() << "line " << e.line << ": " << e.message;
    dir.write("image.bin", image_bytes(program, false));
    dir.write("image.bin.map", symbol_map_text(program.map));
    dir.write("in.bin", read_file);
}

program_result simulate(const temp_dir& dir, std::vector<std::string> options,
                        const std::string& answers = "") {
    for (const char* file : {"image.bin", "in.bin", "out.bin"}) options.push_back(file);
    return run_program(program_path("simulate"), simulate_args(options), answers, dir.path());
}

TEST(Trace, OfEveryKindOfInstructionAsWrittenByHand) {
    temp_dir dir;
    write_program(dir, every_kind, "A");
    program_result r = simulate(dir, {"--trace", "trace.txt"}, "b b");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("trace.txt"), trace_of(0, 1));
    EXPECT_EQ(dir.read("out.bin"), "A");
    // The run itself is the same as without the trace.
    EXPECT_EQ(r.out, simulate(dir, {}, "b b").out);
}

TEST(Trace, ToStandardErrorAndFromALabel) {
    temp_dir dir;
    write_program(dir, every_kind, "A");
    EXPECT_EQ(simulate(dir, {"-t", "-"}, "b b").err, trace_of(0, 1));
    EXPECT_EQ(simulate(dir, {"-t", "-", "--trace-from", "sub"}, "b b").err, trace_of(37, 38));
    // A place reached twice is traced from the first time on.
    EXPECT_EQ(simulate(dir, {"-t", "-", "--trace-from=0x5"}, "b b").err, trace_of(5, 6));
}

TEST(Trace, WithoutAMapNamesNoLabels) {
    temp_dir dir;
    write_program(dir, every_kind, "A");
    std::filesystem::remove(dir / "image.bin.map");
    const std::string trace = simulate(dir, {"-t", "-"}, "b b").err;
    EXPECT_NE(trace.find("\tJAL   r63, 38\t"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("sub"), std::string::npos);
}

// Whether the run has begun: its first lines are in the trace file. A
// signal sent before (the start is slow under the sanitizers) would end
// the process as one at its start does.
bool trace_begun(const temp_dir& dir, const std::string& trace) {
    for (int i = 0; i < 60000; ++i) {
        std::error_code error;
        if (std::filesystem::file_size(dir / trace, error) > 0 && !error) return true;
        usleep(1000);
    }
    return false;
}

// Ctrl-C stops the run with the trace complete; SIGTERM ends it at once,
// and says what the trace may lack.
TEST(Trace, CompleteAtAnInterruptAndReportedAtAnEnd) {
    temp_dir dir;
    write_program(dir, "loop: ADDI r1, r1, 1\n      BE r0, r0, loop\n", "");
    running_program interrupted(program_path("simulate"),
                                simulate_args({"-t", "t.txt", "image.bin", "in.bin", "out.bin"}), dir.path());
    ASSERT_TRUE(trace_begun(dir, "t.txt"));
    interrupted.send(SIGINT);
    ASSERT_TRUE(interrupted.read_output_until("Message: Interrupted\n"));
    ASSERT_TRUE(interrupted.read_output_until("press 'c'"));
    const std::string trace = dir.read("t.txt");
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), '\n');
    const std::string last = trace.substr(trace.rfind('\n', trace.size() - 2) + 1);
    const uint64_t count = std::stoull(last);
    // The run stopped right after the last line traced: r1 counts every other.
    char r1[32];
    std::snprintf(r1, sizeof r1, "r1 : %08llX", static_cast<unsigned long long>((count + 1) / 2));
    program_result stopped = interrupted.finish();
    EXPECT_NE(stopped.out.find(r1), std::string::npos) << last;

    running_program ended(program_path("simulate"),
                          simulate_args({"-t", "t2.txt", "image.bin", "in.bin", "out.bin"}), dir.path());
    ASSERT_TRUE(trace_begun(dir, "t2.txt"));
    ended.send(SIGTERM);
    program_result r = ended.finish();
    EXPECT_EQ(r.status, 128 + SIGTERM);
    EXPECT_EQ(
        r.err,
        "simulate: interrupted by SIGTERM; out.bin holds every byte PUT; the trace may lack its last lines\n");
}

TEST(Trace, TheSameFromBothEnginesOnTheBenchmarks) {
    for (auto [name, count] :
         {std::pair{"integer_mix", 20}, {"memory_mix", 1}, {"float_mix", 20}, {"sincos_mix", 5}}) {
        SCOPED_TRACE(name);
        temp_dir dir;
        dir.write("in.bin", words_to_bytes({static_cast<uint32_t>(count)}));
        std::string traces[2];
        for (int e = 0; e < 2; ++e) {
            program_result r =
                run_program(program_path("simulate"),
                            {e == 0 ? "--engine=fast" : "--engine=reference", "-t", "trace.txt",
                             std::string(BENCH_IMAGE_DIR "/") + name + ".bin", "in.bin", "out.bin"},
                            "", dir.path());
            ASSERT_EQ(r.status, 0);
            traces[e] = dir.read("trace.txt");
            // One line for each instruction that the statistics count.
            const size_t total_at = r.out.find("TOTAL : ");
            ASSERT_NE(total_at, std::string::npos);
            EXPECT_EQ(std::count(traces[e].begin(), traces[e].end(), '\n'),
                      std::stoll(r.out.substr(total_at + 8)));
        }
        EXPECT_GT(traces[0].size(), 1000u);
        EXPECT_TRUE(traces[0] == traces[1]);
    }
}

}  // namespace
