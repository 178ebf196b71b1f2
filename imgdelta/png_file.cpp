#include "imgdelta/png_file.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What libpng's callbacks report back. libpng ends a failed call with a long
// jump, which must not cross a C++ frame with objects to destroy: a failure
// of our own inside a callback is kept here, and only `guarded` frames hold
// the jump's target.
struct png_session {
    byte_stream* in = nullptr;
    byte_sink* out = nullptr;
    std::exception_ptr failure;  // thrown by the stream or the sink
    bool ended_early = false;
    char message[256] = "";  // libpng's own
};

png_session& session_of(png_structp png) { return *static_cast<png_session*>(png_get_error_ptr(png)); }

void on_error(png_structp png, png_const_charp message) {
    png_session& session = session_of(png);
    std::snprintf(session.message, sizeof session.message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (an unknown colour profile, a late chunk) do not change the pixels.
void on_warning(png_structp, png_const_charp) {}

// Runs libpng calls; false when libpng has jumped out of them.
template <typename Calls>
[[gnu::noinline]] bool guarded(png_structp png, Calls calls) {
    if (setjmp(png_jmpbuf(png))) return false;
    calls();
    return true;
}

[[noreturn]] void fail(const png_session& session) {
    if (session.failure) std::rethrow_exception(session.failure);
    if (session.ended_early) throw std::runtime_error("missing pixels");
    throw std::runtime_error(std::string("png error: ") + session.message);
}

void read_bytes(png_structp png, png_bytep data, std::size_t size) {
    png_session& session = session_of(png);
    try {
        session.ended_early = session.in->read(reinterpret_cast<char*>(data), size) < size;
    } catch (...) {
        session.failure = std::current_exception();
    }
    if (session.failure || session.ended_early) png_error(png, "read failed");
}

void write_bytes(png_structp png, png_bytep data, std::size_t size) {
    png_session& session = session_of(png);
    try {
        session.out->put(reinterpret_cast<const char*>(data), size);
    } catch (...) {
        session.failure = std::current_exception();
    }
    if (session.failure) png_error(png, "write failed");
}

void flush_nothing(png_structp) {}

// The pixel whose samples start at `at`: `channels` of them (3, or 4 with
// alpha) of `sample_bytes` each, most significant byte first.
template <int sample_bytes, int channels>
pixel pixel_at(const unsigned char* at) {
    constexpr std::uint32_t max = sample_bytes == 2 ? 65535 : 255;
    std::uint32_t sample[channels];
    for (int c = 0; c < channels; ++c)
        sample[c] = sample_bytes == 2 ? std::uint32_t{at[2 * c]} << 8 | at[2 * c + 1] : at[c];
    if constexpr (channels == 4) {
        // Over black: rounded to the nearest value.
        const std::uint64_t alpha = sample[3];
        for (int c = 0; c < 3; ++c)
            sample[c] = static_cast<std::uint32_t>((sample[c] * alpha + max / 2) / max);
    }
    return pixel(static_cast<int>(sample[0]), static_cast<int>(sample[1]), static_cast<int>(sample[2]));
}

// Appends a row of samples to the pixels.
template <int sample_bytes, int channels>
void append_row(const unsigned char* row, std::size_t width, std::vector<pixel>& pixels) {
    constexpr std::size_t step = channels * sample_bytes;
    for (const unsigned char* at = row; at != row + width * step; at += step)
        pixels.push_back(pixel_at<sample_bytes, channels>(at));
}

// Turns the samples of one row, as libpng left them at the start of the
// row's own pixels (at most 8 bytes a pixel, where a pixel takes 12), into
// pixels from the last one back, so that no sample is overwritten unread.
template <int sample_bytes, int channels>
void unpack_row_in_place(pixel* row, std::size_t width) {
    static_assert(sizeof(pixel) >= 4 * 2);
    constexpr std::size_t step = channels * sample_bytes;
    const auto* bytes = reinterpret_cast<const unsigned char*>(row);
    for (std::size_t x = width; x-- > 0;) row[x] = pixel_at<sample_bytes, channels>(bytes + x * step);
}

// The forms of the row functions for the samples at hand.
template <typename Row, Row row_16_4, Row row_16_3, Row row_8_4, Row row_8_3>
Row row_for(int depth, int channels) {
    if (depth == 16) return channels == 4 ? row_16_4 : row_16_3;
    return channels == 4 ? row_8_4 : row_8_3;
}

class png_reader {
public:
    explicit png_reader(byte_stream& in) {
        session_.in = &in;
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session_, on_error, on_warning);
        if (png_) info_ = png_create_info_struct(png_);
        if (!png_ || !info_) throw std::runtime_error("png error: out of memory");
        png_set_read_fn(png_, &session_, read_bytes);
        // Chunks that hold no pixels are skipped unread: libpng would read
        // texts, profiles and the like whole first, and a few bytes that
        // announce a text of 2 GB would take that much memory.
        static const png_byte skipped[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL\0";
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, skipped, (sizeof skipped - 1) / 5);
    }
    ~png_reader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    png_reader(const png_reader&) = delete;
    png_reader& operator=(const png_reader&) = delete;

    ppm read() {
        png_uint_32 width = 0, height = 0;
        int depth = 0, channels = 0, passes = 0;
        if (!guarded(png_, [&] {
                png_read_info(png_, info_);
                png_set_expand(png_);  // palette to RGB, grey to 8 bits at least, transparency to alpha
                png_set_gray_to_rgb(png_);
                passes = png_set_interlace_handling(png_);
                png_read_update_info(png_, info_);
                width = png_get_image_width(png_, info_);
                height = png_get_image_height(png_, info_);
                depth = png_get_bit_depth(png_, info_);
                channels = png_get_channels(png_, info_);
            }))
            fail(session_);

        // Deflate packs at most 1032 bytes into one, and a pixel takes at least
        // one bit: what is left of a file bounds the pixels it can hold.
        const std::uint64_t count = std::uint64_t{width} * height;
        if (const std::optional<std::uint64_t> bytes_left = session_.in->most_bytes_left())
            if (count / (8 * 1032) > *bytes_left) throw std::runtime_error("missing pixels");

        std::vector<pixel> pixels;
        reserve_pixels(pixels, count);
        if (passes == 1) {
            // Row by row through one buffer.
            using appender = void (*)(const unsigned char*, std::size_t, std::vector<pixel>&);
            const appender append =
                row_for<appender, append_row<2, 4>, append_row<2, 3>, append_row<1, 4>, append_row<1, 3>>(
                    depth, channels);
            std::vector<unsigned char> row(png_get_rowbytes(png_, info_));
            for (png_uint_32 y = 0; y < height; ++y) {
                if (!guarded(png_, [&] { png_read_row(png_, row.data(), nullptr); })) fail(session_);
                append(row.data(), width, pixels);
            }
        } else {
            // Every pass adds to every row: libpng's rows go straight into
            // the pixels' own storage, which holds them all.
            pixels.resize(count, pixel(0, 0, 0));
            if (!guarded(png_, [&] {
                    for (int pass = 0; pass < passes; ++pass)
                        for (png_uint_32 y = 0; y < height; ++y)
                            png_read_row(png_, reinterpret_cast<png_bytep>(&pixels[std::size_t{y} * width]),
                                         nullptr);
                }))
                fail(session_);
            using unpacker = void (*)(pixel*, std::size_t);
            const unpacker unpack =
                row_for<unpacker, unpack_row_in_place<2, 4>, unpack_row_in_place<2, 3>,
                        unpack_row_in_place<1, 4>, unpack_row_in_place<1, 3>>(depth, channels);
            for (std::size_t y = 0; y < height; ++y) unpack(&pixels[y * width], width);
        }
        return ppm(static_cast<int>(width), static_cast<int>(height), std::move(pixels),
                   depth == 16 ? 65535 : 255);
    }

private:
    png_session session_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

class png_writer final : public picture_writer {
public:
    explicit png_writer(byte_sink& out) {
        session_.out = &out;
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session_, on_error, on_warning);
        if (png_) info_ = png_create_info_struct(png_);
        if (!png_ || !info_) throw std::runtime_error("png error: out of memory");
        png_set_write_fn(png_, &session_, write_bytes, flush_nothing);
    }
    ~png_writer() override { png_destroy_write_struct(&png_, &info_); }
    png_writer(const png_writer&) = delete;
    png_writer& operator=(const png_writer&) = delete;

    void start(int width, int height, int max_value) override {
        max_value_ = max_value;
        sample_bytes_ = max_value > 255 ? 2 : 1;
        row_.resize(static_cast<std::size_t>(width) * 3 * sample_bytes_);
        call([&] {
            png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                         8 * sample_bytes_, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(png_, info_);
        });
    }

    void write(std::span<const pixel> pixels) override {
        for (const pixel& p : pixels) {
            for (const int value : {p.red, p.green, p.blue}) {
                const int sample = std::clamp(value, 0, max_value_);
                if (sample_bytes_ == 2) row_[filled_++] = static_cast<unsigned char>(sample >> 8);
                row_[filled_++] = static_cast<unsigned char>(sample);
            }
            if (filled_ == row_.size()) {
                call([&] { png_write_row(png_, row_.data()); });
                filled_ = 0;
            }
        }
    }

    void finish() override {
        call([&] { png_write_end(png_, nullptr); });
    }

private:
    template <typename Calls>
    void call(Calls calls) {
        if (!guarded(png_, calls)) fail(session_);
    }

    png_session session_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    int max_value_ = 255;
    int sample_bytes_ = 1;
    std::vector<unsigned char> row_;
    std::size_t filled_ = 0;
};

}  // namespace

ppm read_png(byte_stream& in) { return png_reader(in).read(); }

std::unique_ptr<picture_writer> make_png_writer(byte_sink& out) { return std::make_unique<png_writer>(out); }
