// The netpbm writers, plain ("P3") and binary ("P6"), and the choice of writer.
#include <algorithm>
#include <cstring>
#include <string>

#include "imgdelta/picture_writer.h"
#include "imgdelta/png_file.h"

namespace {

// Bytes gather in a block that goes to the sink whole.
class block_writer : public picture_writer {
protected:
    explicit block_writer(byte_sink& out) : out_(out) {}

    void header(char form, int width, int height, int max_value) {
        const std::string text = std::string("P") + form + '\n' + std::to_string(width) + ' ' +
                                 std::to_string(height) + ' ' + std::to_string(max_value) + '\n';
        out_.put(text.data(), text.size());
    }

    // Room for `size` more bytes at the end of the block.
    char* room(std::size_t size) {
        if (end_ + size > block_ + sizeof block_) flush();
        return end_;
    }
    void flush() {
        out_.put(block_, static_cast<std::size_t>(end_ - block_));
        end_ = block_;
    }

    char* end_ = block_;

private:
    byte_sink& out_;
    char block_[1 << 16];
};

class plain_ppm_writer final : public block_writer {
public:
    explicit plain_ppm_writer(byte_sink& out) : block_writer(out) {}
    void start(int width, int height, int max_value) override { header('3', width, height, max_value); }
    void write(std::span<const pixel> pixels) override {
        for (const pixel& p : pixels) {
            char* const at = room(pixel_text_max + 1);
            // Most pixels of a difference picture are black.
            if (p == pixel(0, 0, 0)) {
                std::memcpy(at, "0 0 0\n", 6);
                end_ = at + 6;
                continue;
            }
            end_ = write_pixel_text(at, p);
            *end_++ = '\n';
        }
    }
    void finish() override { flush(); }
};

class binary_ppm_writer final : public block_writer {
public:
    explicit binary_ppm_writer(byte_sink& out) : block_writer(out) {}
    void start(int width, int height, int max_value) override {
        max_value_ = max_value;
        header('6', width, height, max_value);
    }
    void write(std::span<const pixel> pixels) override {
        for (const pixel& p : pixels) {
            for (const int value : {p.red, p.green, p.blue}) {
                const int sample = std::clamp(value, 0, max_value_);
                char* at = room(2);
                if (max_value_ > 255) *at++ = static_cast<char>(sample >> 8);
                *at++ = static_cast<char>(sample);
                end_ = at;
            }
        }
    }
    void finish() override { flush(); }

private:
    int max_value_ = 255;
};

}  // namespace

std::unique_ptr<picture_writer> make_picture_writer(picture_format format, byte_sink& out) {
    switch (format) {
        case picture_format::plain_ppm: return std::make_unique<plain_ppm_writer>(out);
        case picture_format::binary_ppm: return std::make_unique<binary_ppm_writer>(out);
        case picture_format::png: return make_png_writer(out);
    }
    return nullptr;
}
