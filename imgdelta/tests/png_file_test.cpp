// The PNG reader and writer, on pictures that the writer makes and on
// broken and outsized files.
#include "imgdelta/png_file.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "imgdelta/ppm.h"

namespace {

std::string png_of(const ppm& picture, int max_value) {
    std::ostringstream bytes;
    stream_sink sink(bytes);
    const auto writer = make_picture_writer(picture_format::png, sink);
    writer->start(picture.width, picture.height, max_value);
    writer->write(picture.pixels());
    writer->finish();
    return bytes.str();
}

std::string read_error(const std::string& bytes) {
    try {
        parse_ppm(bytes);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

// A PNG signature and an IHDR chunk of 8-bit RGB for the size, with its CRC.
std::string png_header(std::uint32_t width, std::uint32_t height) {
    auto big_endian = [](std::uint32_t word) {
        return std::string{static_cast<char>(word >> 24), static_cast<char>(word >> 16),
                           static_cast<char>(word >> 8), static_cast<char>(word)};
    };
    const std::string chunk =
        "IHDR" + big_endian(width) + big_endian(height) + std::string("\x08\x02\0\0\0", 5);
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size())));
    return "\x89PNG\r\n\x1a\n" + big_endian(13) + chunk + big_endian(crc);
}

}  // namespace

// Values outside the range are clamped; each row may arrive in pieces.
TEST(PngFile, WrittenPicturesReadBack) {
    const ppm eight(3, 2, {{0, 1, 255}, {300, -5, 128}, {7, 7, 7}, {1, 2, 3}, {4, 5, 6}, {254, 253, 252}});
    const ppm read_eight = parse_ppm(png_of(eight, 255));
    EXPECT_EQ(read_eight.width, 3);
    EXPECT_EQ(read_eight.height, 2);
    EXPECT_EQ(read_eight.max_value, 255);
    EXPECT_EQ(
        read_eight.pixels(),
        (std::vector<pixel>{{0, 1, 255}, {255, 0, 128}, {7, 7, 7}, {1, 2, 3}, {4, 5, 6}, {254, 253, 252}}));

    const ppm deep(1, 2, {{0, 256, 65535}, {70000, 1, 65534}}, 65535);
    const ppm read_deep = parse_ppm(png_of(deep, 65535));
    EXPECT_EQ(read_deep.max_value, 65535);
    EXPECT_EQ(read_deep.pixels(), (std::vector<pixel>{{0, 256, 65535}, {65535, 1, 65534}}));
}

TEST(PngFile, BrokenFiles) {
    const std::string whole = png_of(ppm(2, 2, std::vector<pixel>(4, {9, 8, 7})), 255);
    EXPECT_EQ(read_error(whole.substr(0, whole.size() - 20)), "missing pixels");
    EXPECT_EQ(read_error(whole.substr(0, 20)), "missing pixels");
    std::string bad_crc = whole;
    bad_crc[29] ^= 1;  // the IHDR chunk's CRC
    EXPECT_EQ(read_error(bad_crc), "png error: IHDR: CRC error");
    EXPECT_EQ(read_error(png_header(0, 1)), "png error: Invalid IHDR data");
    // A header announcing more pixels than its bytes can hold, however well
    // compressed, and the start of the data that would make them: nothing is
    // taken for them (imgdelta's tests send it through a pipe too).
    EXPECT_EQ(read_error(png_header(1000000, 1000000) + std::string("\0\0\0\x0aIDAT", 8)), "missing pixels");
}
