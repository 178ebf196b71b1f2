// .include: files found beside the including file or in the include
// folders, nested, with cycles, missing files and errors inside them
// reported where they are.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "assemble/assembler.h"
#include "testing/run_program.h"

namespace {

class Includes : public ::testing::Test {
protected:
    assembly assemble_main(const std::string& source, std::vector<std::string> folders = {}) {
        dir.write("src/main.s", source);
        options.source_name = (dir / "src/main.s").string();
        options.include_directories = std::move(folders);
        return assemble(source, options);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    void SetUp() override {
        std::filesystem::create_directories(dir / "src/sub");
        std::filesystem::create_directories(dir / "lib");
    }
    temp_dir dir;
    assembly_options options;
};

TEST_F(Includes, RelativeToTheIncludingFileThenTheFolders) {
    dir.write("src/sub/one.s", "ONE = 1\n.include \"two.s\"\n");
    dir.write("src/sub/two.s", "two: .word ONE + 1\n");
    dir.write("lib/three.s", ".word 3\n");
    dir.write("src/three.s", ".word 33\n");  // beside main.s: found first
    dir.write("lib/four.s", ".word 4\n");
    const assembly a =
        assemble_main(".include \"sub/one.s\"\n.include \"three.s\"\n.include \"four.s\"\n.include \"" +
                          path("lib/three.s") + "\"\n.word two\n",
                      {path("lib")});
    ASSERT_TRUE(a.errors.empty()) << error_text(a.errors[0]);
    EXPECT_EQ(a.words, (std::vector<uint32_t>{2, 33, 4, 3, 0}));
    EXPECT_EQ(a.included,
              (std::vector<std::string>{path("src/sub/one.s"), path("src/sub/two.s"), path("src/three.s"),
                                        path("lib/four.s"), path("lib/three.s")}));
}

TEST_F(Includes, ErrorsInsideNameTheIncludedFileAndTheWayThere) {
    dir.write("src/sub/one.s", "; one\n.include \"two.s\"\n");
    dir.write("src/sub/two.s", "GET r1\n  ADDI r1, r0, 99999\n");
    const assembly a = assemble_main("GET r2\n.include \"sub/one.s\"\nFOO\n");
    ASSERT_EQ(a.errors.size(), 2u);
    EXPECT_EQ(error_text(a.errors[0]), path("src/sub/two.s") +
                                           ":2:16: immediate 99999 out of range (-32768 to 32767)\n"
                                           "  ADDI r1, r0, 99999\n"
                                           "               ^\n"
                                           "  included from " +
                                           path("src/sub/one.s") + ":2\n  included from " +
                                           path("src/main.s") + ":2\n");
    EXPECT_EQ(a.errors[1].file, path("src/main.s"));
    EXPECT_EQ(a.errors[1].line, 3);
    EXPECT_TRUE(a.errors[1].context.empty());
}

TEST_F(Includes, MissingFilesAndCyclesAreReportedAtTheIncludingLine) {
    dir.write("src/loop_a.s", ".include \"loop_b.s\"\n");
    dir.write("src/loop_b.s", "GET r1\n  .include \"loop_a.s\"\n");
    dir.write("src/self.s", ".include \"self.s\"\n");
    dir.write("src/locked.s", "GET r1\n");
    chmod(path("src/locked.s").c_str(), 0);
    const bool root = access(path("src/locked.s").c_str(), R_OK) == 0;
    const assembly a = assemble_main(
        ".include \"none.s\"\n"
        ".include \"loop_a.s\"\n"
        ".include \"self.s\"\n"
        ".include \"main.s\"\n"
        ".include \"sub\"\n"
        ".include none.s\n"
        ".include \"locked.s\"\n");
    std::vector<std::string> expected = {
        path("src/main.s") + ":1:10: cannot include 'none.s': No such file or directory",
        path("src/loop_b.s") + ":2:12: include cycle: " + path("src/loop_a.s") + " -> " +
            path("src/loop_b.s") + " -> " + path("src/loop_a.s"),
        path("src/self.s") + ":1:10: include cycle: " + path("src/self.s") + " -> " + path("src/self.s"),
        path("src/main.s") + ":4:10: include cycle: " + path("src/main.s") + " -> " + path("src/main.s"),
        path("src/main.s") + ":5:10: cannot include 'sub': Is a directory",
        path("src/main.s") + ":6:10: expected a double-quoted string, got none.s",
    };
    if (!root) expected.push_back(path("src/main.s") + ":7:10: cannot include 'locked.s': Permission denied");
    ASSERT_EQ(a.errors.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const assembly_error& e = a.errors[i];
        EXPECT_EQ(e.file + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.message,
                  expected[i]);
    }
}

// What includes read is bounded in all, not just file by file.
TEST(IncludeReader, BoundedInAll) {
    assembly_options options;
    options.read_include = [](const std::string&) {
        included_text found;
        found.exists = true;
        found.text = "; " + std::string(longest_source / 3, 'x') + "\n";
        return found;
    };
    const assembly a =
        assemble(".include \"a.s\"\n.include \"a.s\"\n.include \"a.s\"\n.include \"a.s\"\n", options);
    ASSERT_EQ(a.errors.size(), 2u);
    EXPECT_EQ(a.errors[0].line, 3);
    EXPECT_EQ(a.errors[0].message, "includes read more than 268435456 bytes in all");
    EXPECT_EQ(a.errors[1].line, 4);
}

// Names are shared across files, and a name defined twice says where.
TEST_F(Includes, OneNameSpaceAcrossFiles) {
    dir.write("src/defs.s", "SIZE = 4\nshared: GET r1\n");
    const assembly a = assemble_main(".include \"defs.s\"\n.space SIZE\nshared: GET r2\n");
    ASSERT_EQ(a.errors.size(), 1u);
    EXPECT_EQ(a.errors[0].message,
              "duplicate label 'shared' (first defined at " + path("src/defs.s") + ":2)");
}

// The assembler reads included files through the reader it is given.
TEST(IncludeReader, ReadsThroughTheGivenReader) {
    assembly_options options;
    options.source_name = "virtual/main.s";
    std::vector<std::string> asked;
    options.read_include = [&](const std::string& path) {
        asked.push_back(path);
        included_text found;
        found.exists = path == "virtual/inc.s";
        found.text = ".word 7\n";
        return found;
    };
    const assembly a = assemble(".include \"inc.s\"\n.include \"inc.s\"\n", options);
    ASSERT_TRUE(a.errors.empty());
    EXPECT_EQ(a.words, (std::vector<uint32_t>{7, 7}));
    EXPECT_EQ(asked, (std::vector<std::string>{"virtual/inc.s", "virtual/inc.s"}));
}

// The real program finds the standard library without -I, and an -I folder
// before it.
TEST(StandardIncludes, TheLibraryWithoutIAndIFoldersFirst) {
    temp_dir dir;
    dir.write("p.s", ".include \"words.s\"\n        read_word r1, r2\n");
    program_result r =
        run_program(program_path("assemble"), {"p.s", "-o", "p.bin", "--no-map"}, "", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    std::filesystem::create_directory(dir / "mine");
    dir.write("mine/words.s", ".macro read_word a, b\n.error \"mine\"\n.endm\n");
    r = run_program(program_path("assemble"), {"p.s", "-I", "mine", "-o", "p.bin", "--no-map"}, "",
                    dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("mine/words.s:2:1: mine\n"), std::string::npos) << r.err;
}

}  // namespace
