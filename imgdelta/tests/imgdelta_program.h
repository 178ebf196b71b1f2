// imgdelta run as a program in a temporary folder: the fixture of the
// command-line tests, and the texts they expect.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/run_program.h"

// What a command line that uses an option beyond -e, -c and -v ends a usage error with.
inline const std::string try_help = "Try 'imgdelta --help' for more information.\n";

inline const std::string usage_text =
    "usage: imgdelta [option] file1 file2\n"
    "options:\n"
    "  -e: enhance differences\n"
    "  -c: classify differences\n"
    "  -v: verify differences\n";

// What imgdelta writes for two 2 x 1 pictures whose second pixels are
// (10, 20, 30) and (13, 20, 26).
inline const std::string picture_2x1 = "P3\n2 1 255\n0 0 0\n3 0 4\n";
inline const std::string summary_2x1 = "different pixels: 1/2\nmaximum absolute error: 4\n";

// One run: the arguments, and what it writes and ends with.
struct program_case {
    std::vector<std::string> args;
    std::string out, err;
    int status;
};

class ImgdeltaProgram : public testing::Test {
protected:
    program_result imgdelta(const std::vector<std::string>& args) {
        return run_program(program_path("imgdelta"), args, "", dir.path());
    }

    // Runs a shell command in the folder, for redirections; $0 is imgdelta.
    program_result shell(const std::string& command) {
        return run_program("/bin/sh", {"-c", command, program_path("imgdelta")}, "", dir.path());
    }

    void expect_runs(const std::vector<program_case>& cases) {
        for (const auto& c : cases) {
            std::string command;
            for (const auto& arg : c.args) command += " " + arg;
            SCOPED_TRACE("imgdelta" + command);
            const program_result result = imgdelta(c.args);
            EXPECT_EQ(result.out, c.out);
            EXPECT_EQ(result.err, c.err);
            EXPECT_EQ(result.status, c.status);
        }
    }

    temp_dir dir;
};
