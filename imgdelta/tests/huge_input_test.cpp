// imgdelta on endless streams and on files far larger than memory, run
// under an address-space limit: it reads what the header announces and no
// more, and a picture that cannot fit is an error, never an abort.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "testing/run_program.h"

namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif

constexpr off_t sparse_size = off_t{24} << 30;

// The signature and header of a 1000000 x 1000000 RGB PNG, and the start of
// its data, as printf(1) octal escapes.
const std::string huge_png_header =
    "\\211PNG\\r\\n\\032\\n\\0\\0\\0\\015IHDR\\0\\017\\102\\100\\0\\017\\102\\100\\010\\002\\0\\0\\0"
    "\\323\\017\\257\\052\\0\\0\\0\\012IDAT";

// Every value 7, as `yes 7` writes them.
std::string sevens(int width, int height) {
    std::string text = "P3 " + std::to_string(width) + ' ' + std::to_string(height) + " 255\n";
    for (int i = 0; i < 3 * width * height; ++i) text += "7\n";
    return text;
}

class ImgdeltaHugeInput : public testing::Test {
protected:
    void SetUp() override {
        // The sanitizer's shadow memory alone is far beyond the limit.
        if (address_sanitizer) GTEST_SKIP() << "needs more address space than the limit leaves";
        dir.write("sevens.ppm", sevens(100, 100));
        make_sparse("zeros.ppm", "");
        make_sparse("sevens_then_hole.ppm", sevens(100, 100));
        make_sparse("huge_header.ppm", "P3 100000 100000 255\n");
    }

    // A file of 24 GiB that holds `text` and then a hole.
    void make_sparse(const std::string& name, const std::string& text) {
        dir.write(name, text);
        const int fd = open((dir / name).c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, sparse_size), 0);
        close(fd);
    }

    // Runs a shell command in the test's directory with 1 GiB of address
    // space; $0 is imgdelta.
    program_result limited(const std::string& command) {
        return run_program("/bin/sh", {"-c", "ulimit -v 1048576 && " + command, program_path("imgdelta")}, "",
                           dir.path());
    }

    temp_dir dir;
};

}  // namespace

TEST_F(ImgdeltaHugeInput, EndlessStreamsAndSparseFiles) {
    std::string same_picture = "P3\n100 100 255\n";
    for (int i = 0; i < 100 * 100; ++i) same_picture += "0 0 0\n";
    const std::string same_summary = "different pixels: 0/10000\nmaximum absolute error: 0\n";
    const struct {
        std::string command, out, err;
        int status;
    } cases[] = {
        // The picture ends where its pixels do, and the stream is left unread.
        {"{ echo P3 100 100 255; yes 7; } | \"$0\" /dev/stdin sevens.ppm", same_picture, same_summary, 0},
        {"yes 1 | \"$0\" /dev/stdin sevens.ppm", "", "error: /dev/stdin: ppm header error\n", 1},
        // Beyond the machine's memory, and beyond the limit alone.
        {"{ echo P3 100000 100000 255; yes 7; } | \"$0\" /dev/stdin sevens.ppm", "",
         "error: /dev/stdin: picture too large\n", 1},
        {"{ echo P3 20000 20000 255; yes 7; } | \"$0\" /dev/stdin sevens.ppm", "",
         "error: /dev/stdin: picture too large\n", 1},
        {"\"$0\" zeros.ppm sevens.ppm", "", "error: zeros.ppm: ppm header error\n", 1},
        {"\"$0\" sevens_then_hole.ppm sevens.ppm", same_picture, same_summary, 0},
        {"\"$0\" huge_header.ppm sevens.ppm", "", "error: huge_header.ppm: picture too large\n", 1},
        // The other binary forms: a bitmap's row is no more than a header's
        // claim either.
        {"printf 'P4 2147483647 1\\n\\0' > wide.pbm && \"$0\" wide.pbm sevens.ppm", "",
         "error: wide.pbm: missing pixels\n", 1},
        {"{ echo P4 100000 100000; yes; } | \"$0\" /dev/stdin sevens.ppm", "",
         "error: /dev/stdin: picture too large\n", 1},
        {"{ printf 'P7\\nWIDTH 100000\\nHEIGHT 100000\\nDEPTH 4\\nMAXVAL 65535\\nENDHDR\\n'; yes; } | "
         "\"$0\" /dev/stdin sevens.ppm",
         "", "error: /dev/stdin: picture too large\n", 1},
        // A PNG of 10^12 pixels, its header and then the start of its data.
        {"{ printf '" + huge_png_header + "'; yes; } | \"$0\" /dev/stdin sevens.ppm", "",
         "error: /dev/stdin: picture too large\n", 1},
        {"printf '" + huge_png_header + "' > huge.png && \"$0\" huge.png sevens.ppm", "",
         "error: huge.png: missing pixels\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const program_result result = limited(c.command);
        EXPECT_TRUE(result.out == c.out) << "output of " << result.out.size() << " bytes";
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, c.status);
    }
}
