// compile's command line, on the real program: what it writes for each
// kind of output, its options, and how it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "compile/tests/compiled_run.h"
#include "testing/run_program.h"

namespace {

const char square_program[] =
    "#include <stdio.h>\n"
    "#include \"limit.h\"\n"
    "int square(int x) { return x * x; }\n"
    "int main(void) {\n"
    "    printf(\"%d\\n\", square(LIMIT));\n"
    "    return 42;\n"
    "}\n";

program_result compile(const temp_dir& dir, std::vector<std::string> args, const std::string& input = "") {
    return run_program(program_path("compile"), std::move(args), input, dir.path());
}

TEST(CompileCommandLine, HelpAndVersion) {
    temp_dir dir;
    program_result help = compile(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: compile [OPTION]... SOURCE -o OUTPUT\n", 0), 0u) << help.out;
    for (const char* option : {"--output", "--assembly", "--include-dir", "--define", "--map", "--no-map",
                               "--depfile", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    program_result version = compile(dir, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("compile ", 0), 0u) << version.out;
}

TEST(CompileCommandLine, UsageErrorsSayWhatIsWrong) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "missing file operand"},
        {{"--bogus", "a.c", "-o", "a.s"}, "unknown option '--bogus'"},
        {{"-q", "a.c"}, "unknown option '-q'"},
        {{"a.c"}, "missing the output: -o OUTPUT"},
        {{"a.c", "b.c", "-o", "a.s"}, "extra operand 'b.c'"},
        {{"a.c", "-o"}, "option '-o' needs a value"},
        {{"a.c", "-o", "a.bin", "--map", "m", "--no-map"}, "--map and --no-map exclude each other"},
        {{"a.c", "-o", "a.s", "--map", "m"}, "--map is for an image, not assembly"},
        {{"a.c", "-o", "a.s", "-D", "=1"}, "bad definition '-D =1'"},
    };
    temp_dir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        program_result r = compile(dir, c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  std::string("compile: ") + c.message + "\nTry 'compile --help' for more information.\n");
    }
}

TEST(CompileCommandLine, WritesAssemblyOrAnImageWithItsMap) {
    temp_dir dir;
    dir.write("prog.c", square_program);
    dir.write("limit.h", "#define LIMIT 9\n");
    program_result assembly = compile(dir, {"prog.c", "-o", "prog.s"});
    ASSERT_EQ(assembly.status, 0) << assembly.err;
    const std::string text = dir.read("prog.s");
    // C names are the labels; each statement's line is a comment.
    for (const char* line : {"\nsquare:\n", "\nmain:\n", "; 5: printf(\"%d\\n\", square(LIMIT));\n",
                             "        .include \"stdlib.s\"\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    program_result forced = compile(dir, {"-S", "prog.c", "-o", "text.out"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(dir.read("text.out"), text);

    program_result image = compile(dir, {"prog.c", "-o", "prog.bin"});
    ASSERT_EQ(image.status, 0) << image.err;
    EXPECT_NE(dir.read("prog.bin.map").find("\nsymbol square "), std::string::npos);
    program_result run =
        run_program(program_path("simulate"), engine_args({"prog.bin", "/dev/null", "out"}), "", dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir.read("out"), "81\n");
    program_result no_map = compile(dir, {"prog.c", "-o", "plain.bin", "--no-map"});
    EXPECT_EQ(no_map.status, 0);
    EXPECT_FALSE(dir.exists("plain.bin.map"));
    EXPECT_EQ(dir.read("plain.bin"), dir.read("prog.bin"));
    program_result mapped = compile(dir, {"prog.c", "-o", "other.bin", "--map", "symbols.txt"});
    EXPECT_EQ(mapped.status, 0);
    EXPECT_NE(dir.read("symbols.txt").find("\nsymbol main "), std::string::npos);
}

TEST(CompileCommandLine, DefinitionsIncludeFoldersAndStandardInput) {
    temp_dir dir;
    dir.write(
        "prog.c",
        "#include <stdio.h>\n#include \"size.h\"\nint main(void) { printf(\"%d %s\\n\", SIZE, NAME); return 0; }\n");
    std::filesystem::create_directory(dir / "headers");
    dir.write("headers/size.h", "#define SIZE 3\n");
    program_result r = compile(
        dir, {"-I", "headers", "-D", "NAME=\"named\"", "prog.c", "-o", "prog.bin", "--depfile", "prog.d"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("prog.d"), "prog.bin: prog.c headers/size.h\n");
    run_program(program_path("simulate"), engine_args({"prog.bin", "/dev/null", "out"}), "", dir.path());
    EXPECT_EQ(dir.read("out"), "3 named\n");
    program_result piped = compile(dir, {"-", "-o", "piped.s", "-DSIZE=4", "-DNAME=\"x\""},
                                   "#include <stdio.h>\nint main(void) { return SIZE; }\n");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_NE(dir.read("piped.s").find("\nmain:\n"), std::string::npos);
}

TEST(CompileCommandLine, ErrorsLeaveNoOutput) {
    temp_dir dir;
    dir.write("bad.c", "int main(void) {\n    return missing;\n}\n");
    program_result r = compile(dir, {"bad.c", "-o", "bad.bin"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "bad.c:2:12: 'missing' is not declared\n    return missing;\n           ^\n");
    EXPECT_FALSE(dir.exists("bad.bin"));
    EXPECT_FALSE(dir.exists("bad.bin.map"));
    program_result missing = compile(dir, {"absent.c", "-o", "x.s"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "compile: cannot read absent.c: No such file or directory\n");
    dir.write("good.c", "int main(void) { return 0; }\n");
    program_result over_input = compile(dir, {"good.c", "-o", "good.c"});
    EXPECT_EQ(over_input.status, 1);
    EXPECT_NE(over_input.err.find("cannot write good.c"), std::string::npos) << over_input.err;
    EXPECT_EQ(dir.read("good.c"), "int main(void) { return 0; }\n");
}

// main's value stays in r1 (a1) when the run ends: the debug console shows
// it, a breakpoint takes a C function's name, and a stop shows its C line.
TEST(CompileCommandLine, TheDebuggerReadsMainsValueAndBreaksOnCNames) {
    temp_dir dir;
    dir.write("prog.c", square_program);
    dir.write("limit.h", "#define LIMIT 5\n");
    ASSERT_EQ(compile(dir, {"prog.c", "-o", "prog.bin"}).status, 0);
    program_result r =
        run_program(program_path("simulate"), engine_args({"-d", "prog.bin", "/dev/null", "out"}),
                    "break square\ncontinue\nprint r1\ncontinue\nprint r1\n", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Message: Breakpoint at square (0x"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nprog.c:3: int square(int x) { return x * x; }\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("r1 = 0x00000005  signed 5"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("r1 = 0x0000002A  signed 42"), std::string::npos) << r.out;
}

}  // namespace
