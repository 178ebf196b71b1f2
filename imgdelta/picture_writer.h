// Writers of the difference picture, one per file format, fed a run of
// pixels at a time, and the byte sinks they write to.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <span>

#include "imgdelta/pixel.h"

// Where the bytes of a written picture go. A sink that cannot take them
// throws std::runtime_error, or keeps the failure for its owner to report.
class byte_sink {
public:
    virtual void put(const char* bytes, std::size_t size) = 0;

protected:
    ~byte_sink() = default;
};

// An output stream: a failed write shows in the stream's state.
class stream_sink final : public byte_sink {
public:
    explicit stream_sink(std::ostream& out) : out_(out) {}
    void put(const char* bytes, std::size_t size) override {
        out_.write(bytes, static_cast<std::streamsize>(size));
    }

private:
    std::ostream& out_;
};

class picture_writer {
public:
    virtual ~picture_writer() = default;
    // The picture's size and the maximum value of its samples, 255 or 65535.
    virtual void start(int width, int height, int max_value) = 0;
    // The next pixels, in picture order.
    virtual void write(std::span<const pixel> pixels) = 0;
    // After the last pixel: the picture is complete in the sink.
    virtual void finish() = 0;
};

enum class picture_format { plain_ppm, binary_ppm, png };

// Plain PPM writes the values as they stand, one pixel per line. Binary PPM
// and PNG cannot hold values beyond their range: they write each one clamped
// to 0 .. the maximum value.
std::unique_ptr<picture_writer> make_picture_writer(picture_format format, byte_sink& out);
