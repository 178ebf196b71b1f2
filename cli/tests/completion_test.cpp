// The bash completion of cli/completion.bash, run by bash on the real
// programs (found on the PATH as an installed program is): options from each
// program's help, values that the help lists, and file operands by kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "testing/run_program.h"

namespace {

// The candidates that bash would offer for the command line `line`, the
// cursor at its end, sorted, one a line.
std::string completions(const temp_dir& dir, const std::string& line) {
    const std::string script =
        "PATH=\"$1:$PATH\"; . \"$2\"; COMP_LINE=$3; COMP_POINT=${#COMP_LINE}; read -ra COMP_WORDS <<< \"$COMP_LINE\"; "
        "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
        "_processor_tools_complete \"${COMP_WORDS[0]}\" \"${COMP_WORDS[COMP_CWORD]}\" "
        "\"${COMP_WORDS[COMP_CWORD - 1]}\"; printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort";
    const program_result r =
        run_program("/bin/bash", {"-c", script, "bash", std::string(PROGRAM_DIR), COMPLETION_SCRIPT, line},
                    "", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

// "--engine=" and one line for each of simulate's engines, as bash sorts them.
std::string engine_completions() {
    std::istringstream names(SIMULATE_ENGINE_NAMES);
    std::set<std::string> sorted;
    for (std::string name; names >> name;) sorted.insert("--engine=" + name + "\n");
    std::string lines = "--engine=\n";
    for (const std::string& line : sorted) lines += line;
    return lines;
}

TEST(Completion, OptionsValuesAndFilesByKind) {
    temp_dir dir;
    for (const char* name : {"hello.s", "hello.bin", "notes.txt", "a.ppm", "b.png"}) dir.write(name, "");
    std::filesystem::create_directory(dir / "sub");
    struct {
        std::string line, expected;
    } cases[] = {
        {"simulate --eng", engine_completions()},
        {"simulate --engine=r", "reference\n"},
        {"simulate --tra", "--trace-from=\n--trace-limit=\n--trace=\n"},
        {"assemble --no-", "--no-map\n--no-prefix\n"},
        {"assemble ", "hello.s\nsub\n"},
        {"assemble hello.s -o ", "a.ppm\nb.png\nhello.bin\nhello.s\nnotes.txt\nsub\n"},
        {"simulate ", "hello.bin\nsub\n"},
        {"simulate hello.bin ", "a.ppm\nb.png\nhello.bin\nhello.s\nnotes.txt\nsub\n"},
        {"simulate -t trace.txt hello.bin n", "notes.txt\n"},
        {"disasm h", "hello.bin\n"},
        {"imgdelta -e ", "a.ppm\nb.png\nsub\n"},
        {"fpucheck --se", "--seconds=\n--seed=\n"},
        {"sinprobe --v", "--version\n"},
        {"scenepack ", "\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(completions(dir, c.line), c.expected) << c.line;
}

}  // namespace
