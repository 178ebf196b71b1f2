#include "imgdelta/byte_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::size_t chunk_size = 1 << 16;

// Why a file cannot be opened or read: "file not found" for one that is not
// there, else the system's reason ("Permission denied").
std::runtime_error unreadable(int error) {
    return std::runtime_error(error == ENOENT || error == ENOTDIR ? "file not found" : std::strerror(error));
}

}  // namespace

byte_stream::byte_stream(const char* name) : fd_(open(name, O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) throw unreadable(errno);
    struct stat status;
    const bool known = fstat(fd_, &status) == 0;
    if (known && S_ISDIR(status.st_mode)) {
        close(fd_);
        throw std::runtime_error("is a directory");
    }
    chunk_ = std::make_unique<char[]>(chunk_size);
    // Only a regular file knows its size; a stream such as /dev/stdin may
    // start part of the way into one.
    if (known && S_ISREG(status.st_mode)) {
        const off_t start = lseek(fd_, 0, SEEK_CUR);
        unread_ = static_cast<std::uint64_t>(status.st_size - std::clamp<off_t>(start, 0, status.st_size));
    }
}

byte_stream::byte_stream(std::string_view text)
    : at_(text.data()), end_(text.data() + text.size()), unread_(0) {}

byte_stream::~byte_stream() {
    if (fd_ >= 0) close(fd_);
}

std::optional<std::uint64_t> byte_stream::most_bytes_left() const {
    if (!unread_) return std::nullopt;
    return *unread_ + static_cast<std::uint64_t>(end_ - at_);
}

std::size_t byte_stream::read(char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        // What the chunk cannot hold goes straight from the file to `out`.
        if (at_ == end_ && size - done >= chunk_size && fd_ >= 0) {
            const std::size_t got = read_some(out + done, size - done);
            if (got == 0) break;
            done += got;
            continue;
        }
        if (at_ == end_ && !refill()) break;
        const std::size_t part = std::min(size - done, static_cast<std::size_t>(end_ - at_));
        std::memcpy(out + done, at_, part);
        at_ += part;
        done += part;
    }
    return done;
}

bool byte_stream::refill() {
    if (fd_ < 0) return false;
    const std::size_t got = read_some(chunk_.get(), chunk_size);
    at_ = chunk_.get();
    end_ = at_ + got;
    return got > 0;
}

std::size_t byte_stream::read_some(char* out, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd_, out, size);
        if (got >= 0) {
            // A file that grows while it is read has more than its size said.
            if (unread_) *unread_ -= std::min(*unread_, static_cast<std::uint64_t>(got));
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) throw unreadable(errno);
    }
}
