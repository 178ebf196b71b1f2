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

#include "imgdelta/binary_samples.h"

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
        // The CRC of every chunk checks the compressed bytes; zlib's own
        // sum over the inflated rows would check them a second time.
        png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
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
        const int w = static_cast<int>(width), h = static_cast<int>(height);
        if (depth == 16) return ppm(w, h, rows<std::uint16_t>(width, height, channels, passes), 65535);
        return ppm(w, h, rows<std::uint8_t>(width, height, channels, passes), 255);
    }

private:
    // The samples of every row: `channels` (1 to 4: grey, grey and alpha,
    // RGB, RGB and alpha) of `Sample`'s size, stored as three a pixel.
    template <typename Sample>
    std::vector<Sample> rows(std::size_t width, std::size_t height, int channels, int passes) {
        constexpr std::uint32_t max = sizeof(Sample) == 2 ? 65535 : 255;
        std::vector<Sample> samples;
        reserve_room(samples, 3 * std::uint64_t{width} * height);
        const std::size_t row_bytes = png_get_rowbytes(png_, info_);
        // RGB of 8 bits is stored as libpng delivers it, straight into the samples.
        const bool as_stored = sizeof(Sample) == 1 && channels == 3;
        if (passes == 1) {
            std::vector<unsigned char> row(as_stored ? 0 : row_bytes);
            for (std::size_t y = 0; y < height; ++y) {
                const std::size_t start = samples.size();
                samples.resize(start + 3 * width);
                auto* const bytes = as_stored ? reinterpret_cast<png_bytep>(&samples[start]) : row.data();
                if (!guarded(png_, [&] { png_read_row(png_, bytes, nullptr); })) fail(session_);
                if (!as_stored) store_pixels(row.data(), width, channels, max, &samples[start]);
            }
            return samples;
        }
        // Every pass adds to every row: the rows are stored once all are read.
        std::vector<unsigned char> image;
        reserve_room(image, std::uint64_t{row_bytes} * height);
        image.resize(row_bytes * height);
        if (!guarded(png_, [&] {
                for (int pass = 0; pass < passes; ++pass)
                    for (std::size_t y = 0; y < height; ++y)
                        png_read_row(png_, &image[y * row_bytes], nullptr);
            }))
            fail(session_);
        samples.resize(3 * width * height);
        for (std::size_t y = 0; y < height; ++y)
            store_pixels(&image[y * row_bytes], width, channels, max, &samples[3 * y * width]);
        return samples;
    }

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
