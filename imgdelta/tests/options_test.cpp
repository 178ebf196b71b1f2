// imgdelta's options beyond the viewers, run as a program: --fail, --fuzz,
// --metric, -o and --binary, --help, and the errors of their values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "imgdelta/tests/imgdelta_program.h"

namespace {

const std::string equal_2x1 = "different pixels: 0/2\nmaximum absolute error: 0\n";

class ImgdeltaOptions : public ImgdeltaProgram {
protected:
    void SetUp() override {
        dir.write("a.ppm", "P3\n2 1\n255\n0 0 0 10 20 30\n");
        dir.write("b.ppm", "P3\n2 1\n255\n0 0 0\n13 20 26\n");
        dir.write("wide.ppm", "P3 3 1 255 0 0 0 0 0 0 0 0 0");
        dir.write("old.png", "the old picture");
    }
};

}  // namespace

TEST_F(ImgdeltaOptions, Table) {
    expect_runs({
        // --fail: 0 equal, 1 different, 2 for every error.
        {{"--fail", "a.ppm", "a.ppm"}, "P3\n2 1 255\n0 0 0\n0 0 0\n", equal_2x1, 0},
        {{"--fail", "a.ppm", "b.ppm"}, picture_2x1, summary_2x1, 1},
        {{"a.ppm", "b.ppm", "--fail"}, picture_2x1, summary_2x1, 1},
        {{"--fail", "a.ppm", "absent.ppm"}, "", "error: absent.ppm: file not found\n", 2},
        {{"--fail", "a.ppm", "wide.ppm"}, "", "error: different image size\n", 2},
        {{"--fail", "-x", "a.ppm", "b.ppm"}, "", "imgdelta: unknown option '-x'\n" + try_help, 2},
        {{"--fail", "--fuzz", "x", "a.ppm", "b.ppm"}, "", "error: invalid fuzz: x\n", 2},
        // Within the fuzz, pixels are equal in the picture and the summary.
        {{"--fuzz", "4", "a.ppm", "b.ppm"}, "P3\n2 1 255\n0 0 0\n0 0 0\n", equal_2x1, 0},
        {{"--fuzz=3.9", "a.ppm", "b.ppm"}, picture_2x1, summary_2x1, 0},
        {{"--fuzz", "1.6%", "--fail", "a.ppm", "b.ppm"}, "P3\n2 1 255\n0 0 0\n0 0 0\n", equal_2x1, 0},
        {{"--fuzz", "1.5%", "--fail", "a.ppm", "b.ppm"}, picture_2x1, summary_2x1, 1},
        {{"--metric", "mae", "--metric", "AE", "--metric", "psnr", "a.ppm", "b.ppm"},
         picture_2x1,
         summary_2x1 + "mae: 1.16667 (0.00457516)\nae: 1\npsnr: 41.9329\n",
         0},
        {{"--metric=pae", "--metric=mse", "--metric=rmse", "a.ppm", "a.ppm"},
         "P3\n2 1 255\n0 0 0\n0 0 0\n",
         equal_2x1 + "pae: 0 (0)\nmse: 0 (0)\nrmse: 0 (0)\n",
         0},
        {{"--metric", "psnr", "a.ppm", "a.ppm"}, "P3\n2 1 255\n0 0 0\n0 0 0\n", equal_2x1 + "psnr: inf\n", 0},
        // Options and viewers mix in any order; the long forms name the viewers.
        {{"a.ppm", "-e", "b.ppm", "--fuzz", "0"}, "P3\n2 1 255\n0 0 0\n30 0 40\n", summary_2x1, 0},
        {{"--classify", "a.ppm", "b.ppm"}, "P3\n2 1 255\n0 0 0\n255 0 0\n", summary_2x1, 0},
        {{"-o", "-", "--", "a.ppm", "b.ppm"}, picture_2x1, summary_2x1, 0},
        // Wrong command lines.
        {{"--metric", "ssim", "a.ppm", "b.ppm"}, "", "error: unknown metric: ssim\n", 1},
        {{"--fuzz", "-1", "a.ppm", "b.ppm"}, "", "error: invalid fuzz: -1\n", 1},
        {{"--fuzz", "3%%", "a.ppm", "b.ppm"}, "", "error: invalid fuzz: 3%%\n", 1},
        {{"--fuzz", "nan", "a.ppm", "b.ppm"}, "", "error: invalid fuzz: nan\n", 1},
        {{"-e", "-c", "a.ppm", "b.ppm"}, "", usage_text, 1},
        // Two arguments are two file names, as they always were.
        {{"--fail", "a.ppm"}, "", "error: --fail: file not found\n", 1},
        {{"--fail", "a.ppm", "b.ppm", "a.ppm"}, "", "imgdelta: extra operand 'a.ppm'\n" + try_help, 2},
        {{"--frobnicate", "a.ppm", "b.ppm"}, "", usage_text, 1},
        {{"a.ppm", "b.ppm", "--fuzz"}, "", usage_text, 1},
        {{"-o"}, "", usage_text, 1},
    });
}

TEST_F(ImgdeltaOptions, Help) {
    const program_result result = imgdelta({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.substr(0, usage_text.size()), usage_text);
    for (const char* option : {"--output", "--binary", "--metric", "--fuzz", "--fail", "--help"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

// -o writes the picture to a file and nothing to standard output; the file
// is complete or as it was.
TEST_F(ImgdeltaOptions, OutputFile) {
    const program_result plain = imgdelta({"-o", "d.ppm", "a.ppm", "b.ppm"});
    EXPECT_EQ(plain.out, "");
    EXPECT_EQ(plain.err, summary_2x1);
    EXPECT_EQ(dir.read("d.ppm"), picture_2x1);

    EXPECT_EQ(imgdelta({"--output=d.ppm", "--binary", "a.ppm", "b.ppm"}).status, 0);
    EXPECT_EQ(dir.read("d.ppm"), std::string("P6\n2 1 255\n\0\0\0\x03\0\x04", 17));
    EXPECT_EQ(imgdelta({"--binary", "a.ppm", "b.ppm"}).out, std::string("P6\n2 1 255\n\0\0\0\x03\0\x04", 17));

    // A PNG by its name, in any case, whatever --binary says.
    for (const char* name : {"d.png", "D.PNG"}) {
        EXPECT_EQ(imgdelta({"--binary", "-o", name, "a.ppm", "b.ppm"}).status, 0);
        EXPECT_EQ(dir.read(name).substr(0, 8), "\x89PNG\r\n\x1a\n");
    }

    // Errors leave an existing file as it was, and no temporary file behind.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } failures[] = {
        {{"-o", "old.png", "a.ppm", "wide.ppm"}, "error: different image size\n"},
        {{"-o", "old.png", "a.ppm", "absent.ppm"}, "error: absent.ppm: file not found\n"},
        {{"-o", "old.png", "--fuzz", "?", "a.ppm", "b.ppm"}, "error: invalid fuzz: ?\n"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.err);
        const program_result result = imgdelta(f.args);
        EXPECT_EQ(result.err, f.err);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(dir.read("old.png"), "the old picture");
    }
    EXPECT_EQ(dir.entries(),
              (std::vector<std::string>{"D.PNG", "a.ppm", "b.ppm", "d.png", "d.ppm", "old.png", "wide.ppm"}));
}

TEST_F(ImgdeltaOptions, OutputThatCannotBeWritten) {
    const struct {
        std::string command, err;
    } cases[] = {
        // An input picture is never replaced by the difference.
        {"\"$0\" -o a.ppm a.ppm b.ppm", "error: cannot write a.ppm: it is the input picture a.ppm\n"},
        {"ln -s b.ppm link.ppm && \"$0\" -o link.ppm a.ppm b.ppm",
         "error: cannot write link.ppm: it is the input picture b.ppm\n"},
        {"\"$0\" -o absent/d.png a.ppm b.ppm",
         "error: cannot write absent/d.png: No such file or directory\n"},
        {"\"$0\" -o /dev/full a.ppm b.ppm", "error: cannot write /dev/full: No space left on device\n"},
        {"\"$0\" -o /dev/full --binary a.ppm b.ppm",
         "error: cannot write /dev/full: No space left on device\n"},
        {"ln -s /dev/full full.png && \"$0\" -o full.png a.ppm b.ppm",
         "error: cannot write full.png: No space left on device\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const program_result result = shell(c.command);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, 1);
    }
    EXPECT_EQ(dir.read("a.ppm"), "P3\n2 1\n255\n0 0 0 10 20 30\n");
}

// A signal while the picture is being made leaves FILE as it was and no
// temporary file beside it.
TEST_F(ImgdeltaOptions, SignalLeavesTheOutputFileAsItWas) {
    running_program run(program_path("imgdelta"), {"-o", "old.png", "/dev/stdin", "b.ppm"}, dir.path());
    run.write_input("P3 2 1 255 0 0 0");  // and the rest never comes
    // The temporary file is there before the first picture is read.
    for (int tries = 0; dir.entries().size() == 4 && tries < 6000; ++tries) usleep(10000);
    ASSERT_EQ(dir.entries().size(), 5u);
    run.send(SIGTERM);
    const program_result result = run.finish();
    EXPECT_EQ(result.status, 128 + SIGTERM);
    EXPECT_EQ(dir.read("old.png"), "the old picture");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.ppm", "b.ppm", "old.png", "wide.ppm"}));
}
