// Every program's command line against the conventions: -h and --help print
// the help on standard output, --version "PROG VERSION", an unknown option
// and a missing operand are named on standard error with the line pointing
// to --help, each with its program's status; where a program's own rules
// give the answer (simulate's usage line, imgdelta's usage lines, the
// arguments that sinprobe ignores and that make scenepack write raw words),
// that answer. One row per program: a new program joins with its row.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/usage.h"
#include "testing/run_program.h"

namespace {

const std::string simulate_usage = "Usage: simulate execute_file read_file write_file\n";
const std::string imgdelta_usage =
    "usage: imgdelta [option] file1 file2\noptions:\n  -e: enhance differences\n  -c: classify differences\n"
    "  -v: verify differences\n";

struct answer {
    std::vector<std::string> args;
    int status;
    std::string out;  // exactly, or, for a run, its line count ("80 lines")
    std::string err;
    std::string input = "";
};

// The smallest scene, and its raw words.
const std::string smallest_scene = "0 0 0 0 0 0 0 0 0 -1 -1 -1\n";
const std::string smallest_scene_words = std::string(36, '\0') + std::string(12, '\xFF');

struct program_row {
    std::string name;
    bool short_help;  // -h is the help (scenepack's -h is its hex lines)
    answer unknown_option;
    std::optional<answer> missing_operand;  // a program with operands
};

std::string try_help(const std::string& program, const std::string& what) {
    return program + ": " + what + "\n" + try_help_line(program.c_str());
}

// clang-format off
const std::vector<program_row> programs = {
    {"simulate", true,
     {{"--bogus", "i.bin", "in", "out"}, 1, simulate_usage, try_help("simulate", "unknown option '--bogus'")},
     answer{{"i.bin", "in"}, 1, simulate_usage, ""}},
    {"assemble", true,
     {{"--bogus", "a.s"}, 2, "", try_help("assemble", "unknown option '--bogus'")},
     answer{{"-o", "a.bin"}, 2, "", try_help("assemble", "missing file operand")}},
    {"compile", true,
     {{"--bogus", "a.c"}, 2, "", try_help("compile", "unknown option '--bogus'")},
     answer{{"-o", "a.s"}, 2, "", try_help("compile", "missing file operand")}},
    {"disasm", true,
     {{"-x", "i.bin"}, 2, "", try_help("disasm", "unknown option '-x'")},
     answer{{}, 2, "", try_help("disasm", "missing file operand")}},
    {"fpucheck", true,
     {{"--bogus"}, 2, "", try_help("fpucheck", "unknown option '--bogus'")},
     answer{{"--seed"}, 2, "", try_help("fpucheck", "option '--seed' needs a value")}},
    {"sinprobe", true, {{"--bogus"}, 0, "80 lines", ""}, std::nullopt},
    {"scenepack", false, {{"--bogus"}, 0, smallest_scene_words, "", smallest_scene}, std::nullopt},
    {"imgdelta", true,
     {{"--bogus", "a.ppm", "b.ppm"}, 1, "", imgdelta_usage},
     answer{{"-o", "d.ppm", "a.ppm"}, 1, "", try_help("imgdelta", "missing the second file operand")}},
    {"tracecmp", true,
     {{"--bogus", "a.trace", "b.trace"}, 2, "", try_help("tracecmp", "unknown option '--bogus'")},
     answer{{"a.trace"}, 2, "", try_help("tracecmp", "missing file operand after 'a.trace'")}},
    {"fpcalc", true,
     {{"--bogus", "FADD", "1", "2"}, 2, "", try_help("fpcalc", "unknown option '--bogus'")},
     answer{{}, 2, "", try_help("fpcalc", "missing operation or word")}},
};
// clang-format on

void expect_answer(const std::string& program, const answer& expected) {
    temp_dir dir;
    const program_result r = run_program(program_path(program), expected.args, expected.input, dir.path());
    EXPECT_EQ(r.status, expected.status);
    if (expected.out.ends_with(" lines"))
        EXPECT_EQ(std::to_string(std::count(r.out.begin(), r.out.end(), '\n')) + " lines", expected.out);
    else
        EXPECT_EQ(r.out, expected.out);
    EXPECT_EQ(r.err, expected.err);
    EXPECT_TRUE(dir.entries().empty()) << "a wrong command line wrote a file";
}

TEST(CommandLines, HelpVersionAndMistakesOfEveryProgram) {
    for (const program_row& row : programs) {
        SCOPED_TRACE(row.name);
        std::vector<std::vector<std::string>> helps = {{"--help"}};
        if (row.short_help) helps.push_back({"-h"});
        for (const auto& args : helps) {
            const program_result r = run_program(program_path(row.name), args);
            EXPECT_EQ(r.status, 0) << args[0];
            EXPECT_EQ(r.err, "") << args[0];
            EXPECT_NE(r.out.find("--help"), std::string::npos) << args[0] << ": the help names its options";
            EXPECT_NE(r.out.find("--version"), std::string::npos) << args[0];
            EXPECT_EQ(r.out.back(), '\n');
        }
        const program_result version = run_program(program_path(row.name), {"--version"});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, row.name + " " + tree_version + "\n");
        EXPECT_EQ(version.err, "");
        {
            SCOPED_TRACE("unknown option");
            expect_answer(row.name, row.unknown_option);
        }
        if (row.missing_operand) {
            SCOPED_TRACE("missing operand");
            expect_answer(row.name, *row.missing_operand);
        }
    }
}

// Mistakes named alike in every program that reads its options with getopt_long.
TEST(CommandLines, OptionMistakesAreNamed) {
    struct {
        std::string program;
        std::vector<std::string> args;
        std::string what;
    } cases[] = {
        {"assemble", {"a.s", "-o"}, "option '-o' needs a value"},
        {"assemble", {"a.s", "--output"}, "option '--output' needs a value"},
        {"assemble", {"a.s", "b.s", "-o", "a.bin"}, "extra operand 'b.s'"},
        {"assemble", {"a.s"}, "missing the image: -o IMAGE"},
        {"disasm", {"--help=yes"}, "option '--help' takes no value"},
        {"disasm", {"i.bin", "j.bin"}, "extra operand 'j.bin'"},
        {"fpucheck", {"-x"}, "unknown option '-x'"},
        {"imgdelta", {"--binary", "--bogus", "a.ppm", "b.ppm"}, "unknown option '--bogus'"},
        {"imgdelta", {"--binary", "a.ppm", "b.ppm", "c.ppm"}, "extra operand 'c.ppm'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program + " " + c.what);
        const program_result r = run_program(program_path(c.program), c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, try_help(c.program, c.what));
    }
    const program_result r = run_program(program_path("simulate"), {"--engine=jet", "i.bin", "in", "out"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, simulate_usage);
    std::istringstream names(SIMULATE_ENGINE_NAMES);
    std::vector<std::string> engines;
    for (std::string name; names >> name;) engines.push_back(name);
    std::string listed;
    for (size_t i = 0; i < engines.size(); ++i)
        listed += (i == 0 ? "" : i + 1 == engines.size() ? " or " : ", ") + engines[i];
    EXPECT_EQ(r.err, try_help("simulate", "unknown engine 'jet' (" + listed + ")"));
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> words(const std::string& list) {
    std::set<std::string> names;
    std::istringstream in(list);
    for (std::string name; in >> name;) names.insert(name);
    return names;
}

// The names in the table that follows `heading` in the README: the first
// cell of each row, between backquotes.
std::set<std::string> readme_table_names(const std::string& heading) {
    const std::string readme = file_text(REPOSITORY_DIR "/README.md");
    std::set<std::string> names;
    size_t at = readme.find(heading);
    if (at == std::string::npos) return names;
    at = readme.find("\n|", at);
    for (std::istringstream table(readme.substr(at + 1)); true;) {
        std::string line;
        if (!std::getline(table, line) || !line.starts_with("|")) break;
        if (line.starts_with("| `")) names.insert(line.substr(3, line.find('`', 3) - 3));
    }
    return names;
}

// Every program of the build (add_program) has its row in each list.
TEST(CommandLines, EveryProgramHasItsRows) {
    const std::set<std::string> built = words(TOOL_SET_PROGRAMS);
    std::set<std::string> tested;
    for (const program_row& row : programs) tested.insert(row.name);
    EXPECT_EQ(tested, built) << "the table of this test";
    EXPECT_EQ(readme_table_names("## The programs"), built) << "the README's table of programs";
    EXPECT_EQ(readme_table_names("### Exit statuses"), built) << "the README's table of exit statuses";
    std::set<std::string> completed;
    std::istringstream completion(file_text(COMPLETION_SCRIPT));
    for (std::string line; std::getline(completion, line);)
        if (line.starts_with("    [") && line.find("]='") != std::string::npos)
            completed.insert(line.substr(5, line.find(']') - 5));
    EXPECT_EQ(completed, built) << "the rows of cli/completion.bash";
}

}  // namespace
