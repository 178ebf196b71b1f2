// A file, or a text in memory, read a chunk at a time: a picture reader takes
// the bytes it needs and leaves the rest of a stream unread, however long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class byte_stream {
public:
    // Opens the named file. Throws std::runtime_error "is a directory" for a
    // directory, "file not found" for a file that is not there, and the
    // system's reason ("Permission denied") when it cannot be opened
    // otherwise or, later, read.
    explicit byte_stream(const char* name);
    // The bytes of a text that the caller keeps.
    explicit byte_stream(std::string_view text);
    ~byte_stream();
    byte_stream(const byte_stream&) = delete;
    byte_stream& operator=(const byte_stream&) = delete;

    // The next byte (0 to 255) without taking it, or -1 at the end.
    int peek() { return at_ != end_ || refill() ? static_cast<unsigned char>(*at_) : -1; }
    // Takes the byte that peek() has shown.
    void skip() { ++at_; }

    // Takes bytes for as long as `take` accepts them; the chunk is scanned
    // in place, which keeps the readers' inner loops tight.
    template <typename Take>
    void take_while(Take take) {
        do {
            const char* at = at_;
            while (at != end_ && take(*at)) ++at;
            const bool stopped = at != end_;
            at_ = at;
            if (stopped) return;
        } while (refill());
    }

    // Copies up to `size` bytes to `out`; fewer only at the end.
    std::size_t read(char* out, std::size_t size);

    // No more than this many bytes are still to come: known for a text and a
    // regular file, not for a pipe or a device.
    std::optional<std::uint64_t> most_bytes_left() const;

private:
    bool refill();
    // Reads what the file gives at once, up to `size` bytes; 0 at its end.
    std::size_t read_some(char* out, std::size_t size);

    int fd_ = -1;
    std::unique_ptr<char[]> chunk_;
    const char* at_ = nullptr;
    const char* end_ = nullptr;
    std::optional<std::uint64_t> unread_;  // of a regular file, beyond the chunk
};
