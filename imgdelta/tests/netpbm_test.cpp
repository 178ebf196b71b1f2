// Pictures written by netpbm are read, and the difference pictures that
// imgdelta writes are accepted by netpbm.
#include <gtest/gtest.h>

#include <string>

#include "testing/run_program.h"

namespace {

class WithNetpbm : public testing::Test {
protected:
    void SetUp() override {
        const program_result found = shell(
            "for tool in ppmmake pnmtoplainpnm pamfile pnmtopng; do"
            "  command -v $tool >/dev/null || printf ' %s' $tool; done");
        if (!found.out.empty())
            FAIL() << "netpbm is missing (not found:" << found.out
                   << "); these tests need it: apt-get install netpbm";
    }

    // Runs a shell command in the test's directory; $0 is imgdelta.
    program_result shell(const std::string& command) {
        return run_program("/bin/sh", {"-c", command, program_path("imgdelta")}, "", dir.path());
    }

    // A plain picture of one colour, as netpbm writes it.
    void make_picture(const std::string& name, const std::string& colour) {
        const program_result made = shell("ppmmake " + colour + " 40 3 | pnmtoplainpnm > " + name);
        ASSERT_EQ(made.status, 0) << made.err;
    }

    temp_dir dir;
};

}  // namespace

TEST_F(WithNetpbm, DifferencePicturesOfNetpbmPicturesAreValid) {
    // clang-format off
    const struct {
        const char* option;
        const char* second;    // colour of the second picture; the first is 10 20 30
        const char* expected;  // colour of the difference picture
        const char* max_error;
    } cases[] = {
        {"", "rgb:0d/14/1a", "rgb:03/00/04", "4"},
        {"-e", "rgb:0d/14/1a", "rgb:1e/00/28", "4"},
        {"-e", "white", "white", "245"},  // 10 x 225 and more, saturated
        {"-c", "rgb:0a/14/1f", "blue", "1"},
        {"-c", "rgb:0d/14/1a", "red", "4"},
        {"-v", "rgb:0a/14/1f", "black", "1"},
    };
    // clang-format on
    make_picture("first.ppm", "rgb:0a/14/1e");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " against " + c.second);
        make_picture("second.ppm", c.second);
        make_picture("expected.ppm", c.expected);

        const program_result run =
            shell(std::string("\"$0\" ") + c.option + " first.ppm second.ppm > difference.ppm");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err,
                  std::string("different pixels: 120/120\nmaximum absolute error: ") + c.max_error + "\n");

        const program_result header = shell("pamfile difference.ppm");
        EXPECT_EQ(header.out, "difference.ppm:\tPPM plain, 40 by 3  maxval 255\n");
        const program_result png = shell("pnmtopng difference.ppm > difference.png");
        EXPECT_EQ(png.status, 0) << png.err;
        // netpbm reads back the colours that imgdelta meant.
        const program_result same = shell("pnmtoplainpnm difference.ppm | cmp -s - expected.ppm");
        EXPECT_EQ(same.status, 0);
    }
}

TEST_F(WithNetpbm, RawPicturesReadAsTheirPlainForm) {
    ASSERT_EQ(shell("ppmmake red 2 2 > raw.ppm && pnmtoplainpnm raw.ppm > plain.ppm").status, 0);
    const program_result run = shell("\"$0\" plain.ppm raw.ppm");
    EXPECT_EQ(run.out, "P3\n2 2 255\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n");
    EXPECT_EQ(run.err, "different pixels: 0/4\nmaximum absolute error: 0\n");
    EXPECT_EQ(run.status, 0);
}
