// Programs that call the standard library, assembled by the real assembler
// (which finds stdlib.s without -I) and run by the real simulator on the
// engine under test: the default one, or SIMULATE_ENGINE's, as CTest's second
// run of these tests names it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/run_program.h"

struct library_run {
    std::string out;        // what the program wrote to write_file
    uint64_t instructions;  // the statistics' TOTAL
};

// Assembles `source` with the assembler options `options` and runs it with
// read_file holding `input`, every console stop answered 'b'.
inline library_run run_library_program(const std::string& source, const std::string& input = "",
                                       std::vector<std::string> options = {}) {
    temp_dir dir;
    dir.write("prog.s", source);
    dir.write("in.bin", input);
    std::vector<std::string> assemble_args = {"prog.s", "-o", "prog.bin", "--no-map"};
    assemble_args.insert(assemble_args.end(), options.begin(), options.end());
    const program_result assembled = run_program(program_path("assemble"), assemble_args, "", dir.path());
    EXPECT_EQ(assembled.status, 0) << assembled.err;
    std::vector<std::string> args = {"prog.bin", "in.bin", "out.bin"};
    if (const char* engine = std::getenv("SIMULATE_ENGINE"))
        args.insert(args.begin(), std::string("--engine=") + engine);
    const program_result run = run_program(program_path("simulate"), args, std::string(64, 'b'), dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    const size_t total = run.out.rfind("TOTAL :");
    EXPECT_NE(total, std::string::npos) << "the run did not end:\n" << run.out;
    return {dir.read("out.bin"), total == std::string::npos ? 0 : std::stoull(run.out.substr(total + 7))};
}

// The program that calls `routine` once for each pair of words in `inputs`
// (a1, a2) and writes a line for each call, the results a1 and a2 in hex;
// then a last line with sp, which every call must leave as it was.
inline std::string calls_of(const std::string& routine,
                            const std::vector<std::pair<uint32_t, uint32_t>>& inputs) {
    std::string source =
        "        LI    sp, STACK_TOP\n"
        "        LI    s0, inputs\n"
        "        LI    s1, inputs_end\n"
        "1:      BE    s0, s1, 2f\n"
        "        LOAD  a1, 0(s0)\n"
        "        LOAD  a2, 1(s0)\n"
        "        CALL  " +
        routine +
        "\n"
        "        MOV   s2, a2\n"
        "        CALL  print_hex\n"
        "        ADDI  a1, r0, ' '\n"
        "        CALL  print_char\n"
        "        MOV   a1, s2\n"
        "        CALL  print_hex\n"
        "        ADDI  a1, r0, '\\n'\n"
        "        CALL  print_char\n"
        "        ADDI  s0, s0, 2\n"
        "        B     1b\n"
        "2:      MOV   a1, sp\n"
        "        CALL  print_hex\n"
        "        HALT\n"
        "        .include \"stdlib.s\"\n"
        "inputs:\n";
    for (auto [a, b] : inputs)
        source += "        .word " + std::to_string(a) + ", " + std::to_string(b) + "\n";
    return source + "inputs_end:\n";
}

// The instructions that one call of `routine` with a1 = a, a2 = b executes,
// from its first word to its RET.
inline uint64_t cost_of(const std::string& routine, uint32_t a, uint32_t b = 0) {
    const std::string source = "        LI    sp, STACK_TOP\n        LI    a1, " + std::to_string(a) +
                               "\n        LI    a2, " + std::to_string(b) +
                               "\n.ifdef CALLED\n        CALL  " + routine +
                               "\n.endif\n        HALT\n        .include \"stdlib.s\"\n";
    const uint64_t with = run_library_program(source, "", {"-D", "CALLED"}).instructions;
    const uint64_t without = run_library_program(source).instructions;
    return with - without - 1;
}
