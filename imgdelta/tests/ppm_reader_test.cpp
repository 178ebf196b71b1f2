#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "imgdelta/ppm.h"
#include "testing/run_program.h"

namespace {

using pixels = std::vector<pixel>;

ppm read_text(const std::string& text) {
    temp_dir dir;
    dir.write("picture.ppm", text);
    return read_ppm((dir / "picture.ppm").c_str());
}

// The message read_ppm throws for the text, or "" when it reads it.
std::string read_error(const std::string& text) {
    try {
        read_text(text);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(PpmReader, ReadsTheAnnouncedPixelsAndNothingBeyond) {
    const ppm picture = read_text("P3 2 1 255 1 2 3 4 5 6 7 8 9");
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 1);
    EXPECT_EQ(picture.pixels(), (pixels{{1, 2, 3}, {4, 5, 6}}));
}

TEST(PpmReader, LineStructureHasNoMeaning) {
    const pixels expected{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    for (const char* text :
         {"P3 2 2 255 1 2 3 4 5 6 7 8 9 10 11 12", "P3\n2\n2\n255\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n",
          "\n P3\r\n2\t2\v255\f 1 2 3\n4 5 6\n\n\n7 8 9 10\t\t11 12"}) {
        SCOPED_TRACE(text);
        const ppm picture = read_text(text);
        EXPECT_EQ(picture.width, 2);
        EXPECT_EQ(picture.height, 2);
        EXPECT_EQ(picture.pixels(), expected);
    }
}

TEST(PpmReader, ValuesStandAsReadWhateverTheMaximum) {
    EXPECT_EQ(read_text("P3 3 1 15 16 255 1000 -1 -20 0 +7 2147483647 -2147483648").pixels(),
              (pixels{{16, 255, 1000}, {-1, -20, 0}, {7, 2147483647, -2147483648}}));
}

TEST(PpmReader, CommentsBetweenHeaderWords) {
    const pixels expected{{1, 2, 3}};
    EXPECT_EQ(read_text("P3\n# written by hand\n1 1\n255\n1 2 3\n").pixels(), expected);
    EXPECT_EQ(read_text("P3 #a\n1#b\n#c\n 1 # d\n255\n1 2 3").pixels(), expected);
}

TEST(PpmReader, Failures) {
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"P3 2 1 255 1 2 3 4 5", "missing pixels"},  // the second triple is incomplete
        {"P3 2 1 255 1 2 3", "missing pixels"},
        {"P3 1 1 255", "missing pixels"},
        {"P3 2 1 255 1 2 3 # 4 5 6", "missing pixels"},  // no comments among the pixels
        {"P3 2 1 255 1 2 3 4 x 6", "missing pixels"},
        {"P3 2 1 255 1 2 3 4 2147483648 6", "missing pixels"},  // beyond int
        {"P3 2 1 255 1 2 3 4 - 6", "missing pixels"},
        {"P3 2 1 255 1 2 3 4 +-5 6", "missing pixels"},
        {"P7 1 1 255 abc", "ppm header error"},
        {"P6 1 1 255 ab", "missing pixels"},
        {"P6 1 1 65535 abcde", "missing pixels"},
        {"P6 1 1 255abc", "ppm header error"},  // no byte ends the header
        {"P6 1 1 255", "ppm header error"},
        {"P6 1 1 0 abc", "ppm header error"},
        {"P6 1 1 65536 abcdef", "ppm header error"},
        {"P6 1 1 -1 abc", "ppm header error"},
        {"P6x 1 1 255 abc", "ppm header error"},
        {"\x89PNG\r\n\x1a\n", "missing pixels"},
        {"\x89PNX\r\n\x1a\n\0\0\0\0", "png error: Not a PNG file"},
        {"p3 1 1 255 1 2 3", "ppm header error"},
        {"P3x 1 1 255 1 2 3", "ppm header error"},
        {"# comment\nP3 1 1 255 1 2 3", "ppm header error"},  // the magic word comes first
        {"", "ppm header error"},
        {"  \n", "ppm header error"},
        {"P3", "ppm header error"},
        {"P3 1 1", "ppm header error"},  // truncated header
        {"P3 0 1 255 1 2 3", "ppm header error"},
        {"P3 1 0 255 1 2 3", "ppm header error"},
        {"P3 -1 -1 255 1 2 3", "ppm header error"},
        {"P3 -2 1 255 1 2 3", "ppm header error"},
        {"P3 a 1 255 1 2 3", "ppm header error"},
        {"P3 1 1 max 1 2 3", "ppm header error"},
        {"P3 4294967297 1 255 1 2 3", "ppm header error"},
        // The rest of the family.
        {"P1 2 1 0 2", "missing pixels"},  // no bit
        {"P1 2 1 0 #\n1", "missing pixels"},
        {"P2 2 1 255 7", "missing pixels"},
        {"P2 1 1 0 7", "ppm header error"},  // a maximum value netpbm refuses
        {"P2 1 1 65536 7", "ppm header error"},
        {"P4 9 1\n\x80", "missing pixels"},  // a row of 9 takes two bytes
        {"P4 1 1", "ppm header error"},
        {"P5 2 1 255\n\x01", "missing pixels"},
        {"P5 1 1 0\n\x01", "ppm header error"},
        {"P7\nWIDTH 2\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR\n\x01", "missing pixels"},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 5\nMAXVAL 255\nENDHDR\n\x01\x02\x03\x04\x05", "ppm header error"},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 0\nMAXVAL 255\nENDHDR\n", "ppm header error"},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nENDHDR\n\x01", "ppm header error"},  // no MAXVAL
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 65536\nENDHDR\n\x01\x02", "ppm header error"},
        {"P7\nWIDTH 1x\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR\n\x01", "ppm header error"},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nCOLOUR red\nENDHDR\n\x01", "ppm header error"},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\n", "ppm header error"},  // no ENDHDR
        {"P7 332\n#XVVERSION:Version 2.28\n", "ppm header error"},             // xv's thumbnails are no PAM
        {"P7\n#" + std::string(300, 'x') + "\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR\n\x01",
         "ppm header error"},  // a header line beyond netpbm's 255 bytes
        {"P8 1 1 255 1 2 3", "ppm header error"},
        {"P0 1 1 255 1 2 3", "ppm header error"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_error(c.text), c.error) << c.text;
}

TEST(PpmReader, HugeAnnouncedSizeOverAShortFile) {
    // Two billion and far more pixels announced: nothing is taken for them
    // up front and their count does not wrap.
    EXPECT_EQ(read_error("P3 65536 32768 255 1 2 3 4 5 6"), "missing pixels");
    EXPECT_EQ(read_error("P3 2147483647 2147483647 255 1 2 3"), "missing pixels");
    EXPECT_EQ(read_error("P3 65536 65536 255 1 2 3"), "missing pixels");
}

// Files are read 64 KiB at a time: a word, a comment or a number cut by the
// end of a chunk reads as a whole, a number beyond int fails all the same.
TEST(PpmReader, ItemsAcrossChunkBoundaries) {
    const std::string picture = "P3 1 1 255 -123 +45 0000067";
    for (std::size_t pad = 65536 - picture.size(); pad <= 65536; ++pad) {
        SCOPED_TRACE(pad);
        EXPECT_EQ(read_text(std::string(pad, ' ') + picture).pixels(), (pixels{{-123, 45, 67}}));
        EXPECT_EQ(read_text("P3 #" + std::string(pad, '#') + "\n1 1 255 1 2 3").pixels(),
                  (pixels{{1, 2, 3}}));
        EXPECT_EQ(read_text("P3 1 1 255 1 2 " + std::string(pad, '0') + "3").pixels(), (pixels{{1, 2, 3}}));
        EXPECT_EQ(read_error("P3 1 1 255 1 2 " + std::string(pad - 6, '0') + "2147483648"), "missing pixels");
    }
}

// The text ends at a zero byte: a picture before it reads, one cut by it is
// missing pixels (imgdelta's tests show that no more is read).
TEST(PpmReader, ZeroByteEndsTheText) {
    EXPECT_EQ(read_text(std::string("P3 1 1 255 1 2 3\0\x01\x02", 19)).pixels(), (pixels{{1, 2, 3}}));
    EXPECT_EQ(read_error(std::string("P3 2 1 255 1 2 3 4\0 5 6", 24)), "missing pixels");
    EXPECT_EQ(read_error(std::string(100000, '\0')), "ppm header error");
}

TEST(PpmReader, UnreadableFiles) {
    temp_dir dir;
    const struct {
        std::filesystem::path path;
        const char* error;
    } cases[] = {{dir / "absent.ppm", "file not found"}, {dir.path(), "is a directory"}};
    for (const auto& c : cases) {
        try {
            read_ppm(c.path.c_str());
            ADD_FAILURE() << c.path << " was read";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.error) << c.path;
        }
    }
}

// Binary samples take one byte up to a maximum value of 255, else two, the
// most significant first; a zero byte among them is a sample like any other.
TEST(PpmReader, BinaryPixels) {
    const ppm eight = read_text(std::string("P6 2 1 255\n\x01\x00\xff\x80\x7f\x02 junk", 22));
    EXPECT_EQ(eight.pixels(), (pixels{{1, 0, 255}, {128, 127, 2}}));
    EXPECT_EQ(eight.max_value, 255);
    const ppm sixteen = read_text(std::string("P6 1 1 65535\n\x01\x02\x00\x00\xff\xff", 19));
    EXPECT_EQ(sixteen.pixels(), (pixels{{258, 0, 65535}}));
    EXPECT_EQ(sixteen.max_value, 65535);
    EXPECT_EQ(read_text("P6 1 1 256\n\x01\x02\x03\x04\x05\x06").pixels(), (pixels{{258, 772, 1286}}));
    // Samples above the maximum value stand as read, as plain ones do.
    EXPECT_EQ(read_text("P6 1 1 15\n\x10\xff\x0f").pixels(), (pixels{{16, 255, 15}}));
}

// A comment may touch a header word and runs to a line end, LF or CR; after
// the maximum value, its line end is the one byte that ends the header.
TEST(PpmReader, CommentsTouchingHeaderWords) {
    EXPECT_EQ(read_text("P3#c\n1#w\r1#h\n255#max\n1 2 3").pixels(), (pixels{{1, 2, 3}}));
    EXPECT_EQ(read_text("P3 1 1 255# the pixels follow\r1 2 3").pixels(), (pixels{{1, 2, 3}}));
    EXPECT_EQ(read_text("P6#c\r1 1#c\n255#max\r\n\x01\x02").pixels(), (pixels{{10, 1, 2}}));
    EXPECT_EQ(read_text("P6\n1 1\n255\n\n\x01\x02").pixels(), (pixels{{10, 1, 2}}));
    EXPECT_EQ(read_text("P6 1 1 255\r\x20\x01\x02").pixels(), (pixels{{32, 1, 2}}));
}

// A plain maximum value outside 1 .. 65535 is read as always and counts as
// 8 bits; the values keep their word.
TEST(PpmReader, MaximumValues) {
    const struct {
        const char* text;
        int max_value;
    } cases[] = {
        {"P3 1 1 255 1 2 3", 255}, {"P3 1 1 1 1 2 3", 1},    {"P3 1 1 65535 1 2 3", 65535},
        {"P3 1 1 0 1 2 3", 255},   {"P3 1 1 -7 1 2 3", 255}, {"P3 1 1 65536 1 2 3", 255},
    };
    for (const auto& c : cases) {
        const ppm picture = read_text(c.text);
        EXPECT_EQ(picture.max_value, c.max_value) << c.text;
        EXPECT_EQ(picture.pixels(), (pixels{{1, 2, 3}})) << c.text;
    }
}

// Bitmaps, grey maps and PAM as netpbm defines them: a bitmap's 1 is black
// (0) and its 0 white (1, its maximum value), grey is three equal channels,
// and alpha shows a pixel over black, rounded to the nearest.
TEST(PpmReader, NetpbmFamily) {
    using namespace std::string_literals;  // samples of zero bytes
    const std::string pam_1x1 = "P7\nWIDTH 1\nHEIGHT 1\nDEPTH ";
    const struct {
        std::string text;
        pixels expected;
        int max_value;
    } cases[] = {
        {"P1 3 1 0 1 0", {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}}, 1},
        {"P1\n# bits\n3 1\n010", {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}}, 1},  // bits need no blank between them
        {"P1 2 2 1\n0\n1 1 0 1", {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}}, 1},
        {"P4 3 1\n\x40", {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}}, 1},
        // Each row fills its last byte; the bits beyond the width mean nothing.
        {"P4 9 2\n\xff\x7f\x00\x80"s,
         {{0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {1, 1, 1},
          {1, 1, 1},
          {1, 1, 1},
          {1, 1, 1},
          {1, 1, 1},
          {1, 1, 1},
          {1, 1, 1},
          {1, 1, 1},
          {1, 1, 1},
          {0, 0, 0}},
         1},
        // Plain grey values stand as read, as plain colour values do.
        {"P2 3 1 15 3 -4 99", {{3, 3, 3}, {-4, -4, -4}, {99, 99, 99}}, 15},
        {"P5 2 1 255\n\x05\xfa", {{5, 5, 5}, {250, 250, 250}}, 255},
        {"P5 1 1 65535\n\x01\x02", {{258, 258, 258}}, 65535},
        {pam_1x1 + "1\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n\x07", {{7, 7, 7}}, 255},
        {pam_1x1 + "2\nMAXVAL 255\nTUPLTYPE GRAYSCALE_ALPHA\nENDHDR\n\xc8\x80", {{100, 100, 100}}, 255},
        {pam_1x1 + "3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n\x01\x02\x03", {{1, 2, 3}}, 255},
        // 200, 100 and 1 at alpha 128: 100.4, 50.2 and 0.502.
        {pam_1x1 + "4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n\xc8\x64\x01\x80", {{100, 50, 1}}, 255},
        {pam_1x1 + "4\nMAXVAL 65535\nENDHDR\n\xff\xff\x00\x02\x00\x01\x80\x00"s, {{32768, 1, 1}}, 65535},
        {pam_1x1 + "2\nMAXVAL 15\nENDHDR\n\x0e\x14", {{14, 14, 14}}, 15},  // alpha beyond the maximum: opaque
        // Keywords in any order, blank and comment lines, blanks around the words.
        {"P7 \n# made by hand\n\n  MAXVAL\t1000 \nDEPTH 1\nTUPLTYPE \nHEIGHT 1\r\nWIDTH 2\nENDHDR\n\x03\xe8\x00\x01"s,
         {{1000, 1000, 1000}, {1, 1, 1}},
         1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ppm picture = read_text(c.text);
        EXPECT_EQ(picture.pixels(), c.expected);
        EXPECT_EQ(picture.max_value, c.max_value);
        EXPECT_EQ(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height),
                  c.expected.size());
    }
}
