// The assemble program on real files in a temporary directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "isa/symbol_map.h"
#include "testing/run_program.h"

namespace {

const std::string usage =
    "usage: assemble SOURCE -o IMAGE [-l LISTING] [--map MAP | --no-map] [-I DIR] [-D NAME[=VALUE]]\n"
    "                [--depfile FILE] [--no-prefix] [--listing-command CMD]\n";

class AssembleProgram : public ::testing::Test {
protected:
    program_result run(const std::vector<std::string>& args) {
        return run_program(program_path("assemble"), args, "", dir.path());
    }
    temp_dir dir;
};

TEST_F(AssembleProgram, WritesTheWordsAndThePrefixBlock) {
    dir.write("prog.s", "GET r1\nPUT r1, r1\n.prefix \"true\"\n");
    program_result r = run({"prog.s", "-o", "prog.bin"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("prog.bin"),
              words_to_bytes({0x10000470, 0x10400478}) + "true" + std::string(252, '\0'));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog.bin", "prog.bin.map", "prog.s"}));
}

TEST_F(AssembleProgram, NoPrefixWritesTheWordsAlone) {
    dir.write("prog.s", "GET r1\n.prefix \"true\"\n");
    EXPECT_EQ(run({"--no-prefix", "prog.s", "-o", "prog.bin"}).status, 0);
    EXPECT_EQ(dir.read("prog.bin"), words_to_bytes({0x10000470}));
}

TEST_F(AssembleProgram, ListingCommandReplacesThePrefixAndIsFollowedByBlanks) {
    dir.write("prog.s", "GET r1\n.prefix \"true\"\n");
    EXPECT_EQ(run({"prog.s", "-o", "prog.bin", "--listing-command", "./disasm prog.bin"}).status, 0);
    EXPECT_EQ(dir.read("prog.bin"),
              words_to_bytes({0x10000470}) + "./disasm prog.bin" + std::string(256 - 17, ' '));
}

// The map beside the image (or where --map puts it, or none with --no-map),
// and the listing of -l.
TEST_F(AssembleProgram, MapAndListing) {
    dir.write("prog.s", "start: GET r1\nCOUNT = 2\ndata: .word COUNT\n");
    const std::string image = words_to_bytes({0x10000470, 2}) + std::string(256, '\0');
    const image_stamp stamp = stamp_of(image);
    char stamp_line[64];
    std::snprintf(stamp_line, sizeof stamp_line, "image %u 0x%08X\n", stamp.bytes, stamp.checksum);
    const image_stamp source_stamp = stamp_of(dir.read("prog.s"));
    char source_line[80];
    std::snprintf(source_line, sizeof source_line, "source 1 %u 0x%08X \"prog.s\"\n", source_stamp.bytes,
                  source_stamp.checksum);
    const std::string map =
        "# symbol map (isa/symbol_map.h): symbol NAME VALUE KIND, data START LENGTH KIND,\n"
        "# source N BYTES CHECKSUM \"PATH\", line START LENGTH N LINE\n"
        "map 2\n" +
        std::string(stamp_line) +
        "symbol start 0 code\nsymbol COUNT 2 constant\nsymbol data 1 data\ndata 1 1 word\n" + source_line +
        "line 0 1 1 1\nline 1 1 1 3\n";

    program_result r = run({"prog.s", "-o", "prog.bin", "--listing", "prog.lst"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("prog.bin"), image);
    EXPECT_EQ(dir.read("prog.bin.map"), map);
    EXPECT_EQ(dir.read("prog.lst"),
              "==== prog.s\n"
              "    1        0  10000470  start: GET r1\n"
              "    2                     COUNT = 2\n"
              "    3        1  00000002  data: .word COUNT\n"
              "\n"
              "==== symbols\n"
              "name         value  hex         kind      defined at\n"
              "COUNT            2  0x00000002  constant  prog.s:2\n"
              "data             1  0x00000001  data      prog.s:3\n"
              "start            0  0x00000000  code      prog.s:1\n");

    EXPECT_EQ(run({"prog.s", "-o", "other.bin", "--map", "maps.txt", "-l", "/dev/null"}).status, 0);
    EXPECT_EQ(dir.read("maps.txt"), map);
    EXPECT_EQ(run({"prog.s", "-o", "third.bin", "--no-map"}).status, 0);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"maps.txt", "other.bin", "prog.bin", "prog.bin.map",
                                                       "prog.lst", "prog.s", "third.bin"}));
    // A pipe or a device has no folder for a map beside it.
    r = run_program("/bin/sh", {"-c", "\"$0\" prog.s -o /dev/stdout | wc -c", program_path("assemble")}, "",
                    dir.path());
    EXPECT_EQ(r.out, "264\n");
    EXPECT_EQ(dir.entries().size(), 7u);
}

// The map names its sources from its own folder: the image, its map and its
// sources can move together, and the debugger finds the lines from anywhere.
TEST_F(AssembleProgram, TheMapNamesItsSourcesFromItsFolder) {
    std::filesystem::create_directories(dir / "src/lib");
    std::filesystem::create_directories(dir / "out");
    dir.write("src/lib/seven.s", ".word 7\n");
    dir.write("src/prog.s", "NOP\n.include \"lib/seven.s\"\n.loc \"prog.c\", 4\nHALT\n");
    EXPECT_EQ(run({"src/prog.s", "-o", "out/prog.bin"}).status, 0);
    const map_reading reading = read_symbol_map(dir.read("out/prog.bin.map"));
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.map.sources.size(), 3u);
    EXPECT_EQ(reading.map.sources[0].path, "../src/prog.s");
    EXPECT_EQ(reading.map.sources[1].path, "../src/lib/seven.s");
    // A file that .loc names need not be there (yet).
    EXPECT_EQ(reading.map.sources[2].path, "../src/prog.c");
}

TEST_F(AssembleProgram, IncludeFoldersAndOptionsAfterTheSource) {
    std::filesystem::create_directory(dir / "lib");
    dir.write("lib/seven.s", ".word 7\n");
    dir.write("prog.s", ".include \"seven.s\"\n");
    EXPECT_EQ(run({"prog.s", "-o", "prog.bin"}).status, 1);
    program_result r = run({"prog.s", "-I", "lib", "--no-map", "-o", "prog.bin", "--no-prefix"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("prog.bin"), words_to_bytes({7}));
    r = run({"--include-dir=lib", "--output=prog.bin", "--no-map", "--no-prefix", "--", "prog.s"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("prog.bin"), words_to_bytes({7}));
}

// The make rule of --depfile names every file that went into the image.
TEST_F(AssembleProgram, DependencyFile) {
    std::filesystem::create_directory(dir / "my lib");
    dir.write("my lib/inner.s", ".word 2\n");
    dir.write("outer.s", ".include \"my lib/inner.s\"\n");
    dir.write("prog.s", ".include \"outer.s\"\n.word 1\n");
    program_result r = run({"prog.s", "-o", "out/../prog.bin", "--depfile", "prog.d"});
    EXPECT_EQ(r.status, 1);  // no folder "out": nothing is written
    EXPECT_FALSE(dir.exists("prog.d"));
    r = run({"prog.s", "-o", "prog.bin", "--depfile", "prog.d"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("prog.d"), "prog.bin: prog.s outer.s my\\ lib/inner.s\n");
}

TEST_F(AssembleProgram, Help) {
    program_result r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(0, usage.size()), usage);
    EXPECT_NE(r.out.find("  -l, --listing LISTING"), std::string::npos);
    r = run_program("/bin/sh", {"-c", "\"$0\" --help > /dev/full", program_path("assemble")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "assemble: cannot write standard output: No space left on device\n");
}

// No output is written over an input, an included file among them, nor
// over another output; nothing at all is written then.
TEST_F(AssembleProgram, OutputsAreNeitherInputsNorEachOther) {
    dir.write("inc.s", ".word 1\n");
    dir.write("prog.s", ".include \"inc.s\"\n");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"prog.s", "-o", "inc.s"}, "assemble: cannot write inc.s: it is the included file inc.s\n"},
        {{"prog.s", "-o", "prog.bin", "--map", "inc.s"},
         "assemble: cannot write inc.s: it is the included file inc.s\n"},
        {{"prog.s", "-o", "prog.bin", "-l", "prog.s"},
         "assemble: cannot write prog.s: it is the source file prog.s\n"},
        {{"prog.s", "-o", "prog.bin", "--map", "./prog.bin"},
         "assemble: cannot write ./prog.bin: it is the image prog.bin\n"},
        {{"prog.s", "-o", "prog.bin", "-l", "prog.bin.map"},
         "assemble: cannot write prog.bin.map: it is the symbol map prog.bin.map\n"},
        {{"prog.s", "-o", "prog.bin", "--map", "m", "--no-map"},
         "assemble: --map and --no-map exclude each other\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[2] + " " + c.args.back());
        program_result r = run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(dir.read("inc.s"), ".word 1\n");
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"inc.s", "prog.s"}));
    }
}

TEST_F(AssembleProgram, ErrorsNameSourceLineAndColumnAndLeaveNoFile) {
    dir.write("prog.s", "GET r1\nFOO r1\nADDI r1, r0, 99999\n");
    program_result r = run({"prog.s", "-o", "prog.bin", "-l", "prog.lst"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "prog.s:2:1: unknown mnemonic 'FOO'\n"
              "FOO r1\n"
              "^\n"
              "prog.s:3:14: immediate 99999 out of range (-32768 to 32767)\n"
              "ADDI r1, r0, 99999\n"
              "             ^\n");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog.s"}));
}

TEST_F(AssembleProgram, FailedAssemblyLeavesAnEarlierImageAsItWas) {
    dir.write("prog.s", "JAL r0, nowhere\n");
    dir.write("prog.bin", "old");
    dir.write("prog.bin.map", "old map");
    EXPECT_EQ(run({"prog.s", "-o", "prog.bin"}).status, 1);
    EXPECT_EQ(dir.read("prog.bin"), "old");
    EXPECT_EQ(dir.read("prog.bin.map"), "old map");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog.bin", "prog.bin.map", "prog.s"}));
}

TEST_F(AssembleProgram, UsageErrors) {
    dir.write("prog.s", "GET r1\n");
    const struct {
        std::vector<std::string> args;
        std::string what;
    } cases[] = {
        {{}, "missing file operand"},
        {{"prog.s"}, "missing the image: -o IMAGE"},
        {{"prog.s", "-o"}, "option '-o' needs a value"},
        {{"-o", "prog.bin"}, "missing file operand"},
        {{"prog.s", "other.s", "-o", "prog.bin"}, "extra operand 'other.s'"},
        {{"prog.s", "-o", "prog.bin", "--listing-command"}, "option '--listing-command' needs a value"},
        {{"prog.s", "-o", "prog.bin", "-x"}, "unknown option '-x'"},
        {{"prog.s", "-o", "prog.bin", "--listing-comand", "ls"}, "unknown option '--listing-comand'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program_result r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "assemble: " + c.what + "\nTry 'assemble --help' for more information.\n");
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog.s"}));
}

// A pipe is read as a source, and written in place as an image: a file
// renamed over it would replace it.
TEST_F(AssembleProgram, PipesAsSourceAndImage) {
    program_result r = run_program("/bin/sh",
                                   {"-c",
                                    "mkfifo image && { timeout 10 cat image > copy & } && "
                                    "\"$0\" /dev/stdin -o image && wait && test -p image && cat copy",
                                    program_path("assemble")},
                                   "GET r1\n", dir.path());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, words_to_bytes({0x10000470}) + std::string(256, '\0'));
}

// A stream as endless as /dev/zero is cut off at a bound far beyond any
// program (the test's stream is just longer than that).
TEST_F(AssembleProgram, EndlessSourceIsCutOff) {
    program_result r = run_program(
        "/bin/sh",
        {"-c", "head -c 300000000 /dev/zero | \"$0\" /dev/stdin -o prog.bin", program_path("assemble")}, "",
        dir.path());
    EXPECT_EQ(r.err, "assemble: cannot read /dev/stdin: longer than 268435456 bytes\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

TEST_F(AssembleProgram, FileAndOptionErrors) {
    dir.write("prog.s", "GET r1\n");
    struct expectation {
        std::vector<std::string> args;
        std::string err;
    };
    const expectation cases[] = {
        {{"missing.s", "-o", "prog.bin"}, "assemble: cannot read missing.s: No such file or directory\n"},
        {{".", "-o", "prog.bin"}, "assemble: cannot read .: Is a directory\n"},
        {{"prog.s", "-o", "no/such/dir/prog.bin"},
         "assemble: cannot write no/such/dir/prog.bin: No such file or directory\n"},
        {{"prog.s", "-o", "prog.bin", "--no-prefix", "--listing-command", "ls"},
         "assemble: --no-prefix and --listing-command exclude each other\n"},
        {{"prog.s", "-o", "prog.bin", "--listing-command", std::string(256, 'x')},
         "assemble: listing command of 256 bytes is longer than 255\n"},
    };
    for (const auto& c : cases) {
        program_result r = run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog.s"}));
}

// Inputs as deep as the source may make them end as any other: a chain of
// constants each defined by the next, which the manual allows, resolves; an
// expression nested beyond the parser's depth is an error at its place; no
// temporary file stays behind either way.
TEST(DeepSources, AssembleOrFailWithoutRunningOutOfStack) {
    std::string chain = ".word c0\n";
    for (int i = 0; i < 5000; ++i)
        chain += "c" + std::to_string(i) + " = c" + std::to_string(i + 1) + " + 1\n";
    chain += "c5000 = 7\n";
    const std::string too_deep =
        "expression nested too deeply (more than 256 parentheses and unary operators)\n";
    const struct {
        const char* name;
        std::string source;
        int status;
        std::string error_start;
    } cases[] = {
        {"5,000 constants in a chain", chain, 0, ""},
        {"10,000 parentheses", ".word " + std::string(10000, '(') + "1" + std::string(10000, ')') + "\n", 1,
         "prog.s:1:263: " + too_deep},
        {"200,000 unary minus signs", "  .word " + std::string(200000, '-') + "1\n", 1,
         "prog.s:1:265: " + too_deep},
        {"200,000 complements in a constant", "X = " + std::string(200000, '~') + "0\n.word X\n", 1,
         "prog.s:1:261: " + too_deep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        dir.write("prog.s", c.source);
        const program_result r = run_program(program_path("assemble"),
                                             {"prog.s", "-o", "prog.bin", "-l", "prog.lst"}, "", dir.path());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.substr(0, c.error_start.size()), c.error_start);
        if (c.status == 0) {
            EXPECT_EQ(dir.read("prog.bin").substr(0, 4), words_to_bytes({5007}));
            EXPECT_EQ(dir.entries(),
                      (std::vector<std::string>{"prog.bin", "prog.bin.map", "prog.lst", "prog.s"}));
        } else {
            EXPECT_EQ(dir.entries(), (std::vector<std::string>{"prog.s"}));
        }
    }
}

}  // namespace
