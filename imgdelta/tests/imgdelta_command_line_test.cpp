// imgdelta run as a program: standard output, standard error and the status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "imgdelta/tests/imgdelta_program.h"

namespace {

const std::map<std::string, std::string> pictures = {
    {"a.ppm", "P3\n2 1\n255\n0 0 0 10 20 30\n"},
    {"b.ppm", "P3\n2 1\n255\n0 0 0\n13 20 26\n"},
    {"-e", "P3\n2 1\n255\n0 0 0 10 20 30\n"},  // a picture whose name looks like an option
    {"square.ppm", "P3 2 2 255 1 2 3 4 5 6 7 8 9 10 11 12"},
    {"grey.ppm", "P3 1 1 255 5 5 5"},
    {"grey_off.ppm", "P3 1 1 255 5 5 6"},
    {"wide.ppm", "P3 3 2 255 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
    {"tall.ppm", "P3 2 3 255 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
    {"short.ppm", "P3 2 1 255 0 0 0 1 2"},
    {"raw.ppm", "P6 2 1 255 \x01\x02\x03\x04\x05\x06"},
    {"raw_as_plain.ppm", "P3 2 1 255 1 2 3 4 5 6"},
    {"notes.txt", "these are no pixels"},
};

class ImgdeltaCommandLine : public ImgdeltaProgram {
protected:
    void SetUp() override {
        for (const auto& [name, text] : pictures) dir.write(name, text);
    }
};

}  // namespace

TEST_F(ImgdeltaCommandLine, Table) {
    expect_runs({
        // Usage errors open no file: none of these names exists.
        {{}, "", usage_text, 1},
        {{"absent.ppm"}, "", usage_text, 1},
        {{"-e", "absent.ppm", "absent.ppm", "absent.ppm"}, "", usage_text, 1},
        {{"-x", "absent.ppm", "absent.ppm"}, "", usage_text, 1},
        {{"-ee", "absent.ppm", "absent.ppm"}, "", usage_text, 1},
        {{"-E", "absent.ppm", "absent.ppm"}, "", usage_text, 1},
        // With two arguments an option word is a file name.
        {{"-c", "a.ppm"}, "", "error: -c: file not found\n", 1},
        {{"-e", "b.ppm"}, picture_2x1, summary_2x1, 0},
        // The second file is not opened when the first fails.
        {{"absent.ppm", "notes.txt"}, "", "error: absent.ppm: file not found\n", 1},
        {{"notes.txt", "absent.ppm"}, "", "error: notes.txt: ppm header error\n", 1},
        {{"a.ppm", "short.ppm"}, "", "error: short.ppm: missing pixels\n", 1},
        {{"-v", "wide.ppm", "tall.ppm"}, "", "error: different image size\n", 1},
        {{"a.ppm", "b.ppm"}, picture_2x1, summary_2x1, 0},
        {{"-e", "a.ppm", "b.ppm"}, "P3\n2 1 255\n0 0 0\n30 0 40\n", summary_2x1, 0},
        {{"-c", "a.ppm", "b.ppm"}, "P3\n2 1 255\n0 0 0\n255 0 0\n", summary_2x1, 0},
        {{"-v", "grey.ppm", "grey_off.ppm"},
         "P3\n1 1 255\n0 0 0\n",
         "different pixels: 1/1\nmaximum absolute error: 1\n",
         0},
        {{"-c", "grey.ppm", "grey_off.ppm"},
         "P3\n1 1 255\n0 0 255\n",
         "different pixels: 1/1\nmaximum absolute error: 1\n",
         0},
        {{"raw.ppm", "raw_as_plain.ppm"},
         "P3\n2 1 255\n0 0 0\n0 0 0\n",
         "different pixels: 0/2\nmaximum absolute error: 0\n",
         0},
        {{"square.ppm", "square.ppm"},
         "P3\n2 2 255\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n",
         "different pixels: 0/4\nmaximum absolute error: 0\n",
         0},
    });
}

TEST_F(ImgdeltaCommandLine, WholePictureComesBeforeTheSummary) {
    // Large enough to fill the output buffer many times over.
    std::string first = "P3 300 200 255\n", second = first, expected = "P3\n300 200 255\n";
    for (int i = 0; i < 300 * 200; ++i) {
        const int value = i % 256;
        first += std::to_string(value) + " 0 0\n";
        second += std::to_string(i % 7 == 0 ? 255 - value : value) + " 0 0\n";
        expected += std::to_string(i % 7 == 0 ? std::abs(255 - 2 * value) : 0) + " 0 0\n";
    }
    dir.write("first.ppm", first);
    dir.write("second.ppm", second);
    const program_result result = shell("\"$0\" first.ppm second.ppm 2>&1");
    EXPECT_EQ(result.status, 0);
    const std::string summary = "different pixels: 8572/60000\nmaximum absolute error: 255\n";
    // Compared as a whole, reported by its end: a diff of 60000 lines helps nobody.
    EXPECT_TRUE(result.out == expected + summary)
        << "output ends with:\n"
        << result.out.substr(result.out.size() - std::min<std::size_t>(result.out.size(), 200));
}

// A directory has no picture, a device and a pipe are read like files.
TEST_F(ImgdeltaCommandLine, DirectoriesDevicesAndPipes) {
    const struct {
        std::string command, out, err;
        int status;
    } cases[] = {
        {"\"$0\" . a.ppm", "", "error: .: is a directory\n", 1},
        {"\"$0\" a.ppm .", "", "error: .: is a directory\n", 1},
        {"\"$0\" /dev/null a.ppm", "", "error: /dev/null: ppm header error\n", 1},
        {"cat a.ppm | \"$0\" /dev/stdin b.ppm", picture_2x1, summary_2x1, 0},
        // Reading stops at the first zero byte: the writer of the endless
        // stream finds its pipe closed long before its end.
        {"{ head -c 100000000 /dev/zero || echo cut off >&2; } | \"$0\" /dev/stdin a.ppm", "",
         "error: /dev/stdin: ppm header error\ncut off\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const program_result result = shell(c.command);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, c.status);
    }
}

// A file that is there but cannot be read says why; only a file that is not
// there is "file not found".
TEST_F(ImgdeltaCommandLine, UnreadableFilesSayWhy) {
    // Root reads any file whatever its mode: the locked file is tried as nobody.
    const std::string as_other_user =
        "chmod 755 . && chmod 000 locked.ppm && "
        "if [ \"$(id -u)\" = 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups \"$0\" \"$@\"; "
        "else \"$0\" \"$@\"; fi";
    dir.write("locked.ppm", pictures.at("a.ppm"));
    const struct {
        std::string command, err;
    } cases[] = {
        {"\"$0\" absent.ppm a.ppm", "error: absent.ppm: file not found\n"},
        {"\"$0\" a.ppm absent/b.ppm", "error: absent/b.ppm: file not found\n"},
        {"\"$0\" a.ppm a.ppm/b.ppm", "error: a.ppm/b.ppm: file not found\n"},
        {"ln -s nowhere dangling.ppm && \"$0\" dangling.ppm a.ppm", "error: dangling.ppm: file not found\n"},
        {"ln -s loop.ppm loop.ppm && \"$0\" a.ppm loop.ppm",
         "error: loop.ppm: Too many levels of symbolic links\n"},
        // Opened, then a read fails: the first page of its own memory is not mapped.
        {"\"$0\" /proc/self/mem a.ppm", "error: /proc/self/mem: Input/output error\n"},
        {"set -- a.ppm locked.ppm; " + as_other_user, "error: locked.ppm: Permission denied\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const program_result result = shell(c.command);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, 1);
    }
}

TEST_F(ImgdeltaCommandLine, FailedWriteOfThePicture) {
    const program_result result = shell("\"$0\" a.ppm b.ppm > /dev/full");
    EXPECT_EQ(result.err, summary_2x1 + "error: cannot write to standard output\n");
    EXPECT_EQ(result.status, 1);
}
