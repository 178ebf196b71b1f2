// Compiling a C source given as text with the real compile and running it
// on simulate (on the engine that SIMULATE_ENGINE names), for tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testing/run_program.h"

struct compiled_run {
    program_result compiled;  // compile's
    program_result run;       // simulate's: its statistics in `out`
    std::string written;      // write_file
};

// simulate's arguments, on the engine that SIMULATE_ENGINE names.
inline std::vector<std::string> engine_args(std::vector<std::string> args) {
    if (const char* engine = std::getenv("SIMULATE_ENGINE"))
        args.insert(args.begin(), std::string("--engine=") + engine);
    return args;
}

// Compiles `source` as prog.c in `dir` and, if that succeeds, runs it with
// `input` as read_file, answering each step-mode stop with 'b'.
inline compiled_run compile_and_run(const temp_dir& dir, const std::string& source,
                                    const std::string& input = "") {
    compiled_run r;
    dir.write("prog.c", source);
    dir.write("input", input);
    r.compiled = run_program(program_path("compile"), {"prog.c", "-o", "prog.bin"}, "", dir.path());
    if (r.compiled.status != 0) return r;
    r.run = run_program(program_path("simulate"), engine_args({"prog.bin", "input", "out"}),
                        std::string(64, 'b'), dir.path());
    r.written = dir.read("out");
    return r;
}

// The same, expecting both to succeed: what the program wrote.
inline std::string run_c(const std::string& source, const std::string& input = "") {
    temp_dir dir;
    compiled_run r = compile_and_run(dir, source, input);
    EXPECT_EQ(r.compiled.status, 0) << r.compiled.err;
    EXPECT_EQ(r.run.status, 0) << r.run.err;
    EXPECT_NE(r.run.out.find("TOTAL"), std::string::npos) << "the run did not end";
    return r.written;
}
