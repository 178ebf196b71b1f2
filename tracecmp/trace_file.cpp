#include "tracecmp/trace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {}  // namespace

uint64_t newlines_in(const char* bytes, size_t n) {
    // Eight bytes at a time: a byte of x is zero where the byte was a
    // newline; the sum sets bit 7 of every byte that is not; the product adds
    // up the bytes that are left, each 1, in the top byte.
    constexpr uint64_t ones = 0x0101010101010101, low7 = 0x7F7F7F7F7F7F7F7F;
    uint64_t count = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        uint64_t x = word ^ (ones * '\n');
        uint64_t newline_bytes = ~(((x & low7) + low7) | x) >> 7 & ones;
        count += newline_bytes * ones >> 56;
    }
    for (; i < n; ++i) count += bytes[i] == '\n';
    return count;
}

trace_file::trace_file(std::string name, int context, size_t block)
    : name_(std::move(name)),
      context_(context),
      buffer_(new char[block + block / 2]),
      block_(block),
      capacity_(block + block / 2) {}

trace_file::~trace_file() {
    if (fd_ > 0) close(fd_);
}

bool trace_file::open(std::string& error) {
    fd_ = name_ == "-" ? STDIN_FILENO : ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd_ >= 0 && fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd_);
        fd_ = -1;
        errno = EISDIR;
    }
    if (fd_ < 0) {
        error = "cannot read " + name_ + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISREG(info.st_mode)) size_ = static_cast<uint64_t>(info.st_size);
    posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

// Moves what is still wanted to the front, the context lines before the
// current position included, and reads a block after it. False at the end
// of the file or on an error.
bool trace_file::refill() {
    if (at_end_) return false;
    size_t keep = position_;
    for (int n = 0; n < context_ && keep > 0; ++n) {
        const char* newline = static_cast<const char*>(memrchr(buffer_.get(), '\n', keep - 1));
        size_t start = newline ? static_cast<size_t>(newline - buffer_.get()) + 1 : 0;
        if (position_ - start > block_ / 4) break;  // the context kept, at most
        keep = start;
    }
    std::memmove(buffer_.get(), buffer_.get() + keep, filled_ - keep);
    filled_ -= keep;
    position_ -= keep;
    line_start_ = line_start_ >= keep ? line_start_ - keep : position_;
    size_t room = std::min(block_, capacity_ - filled_);
    ssize_t n;
    while ((n = read(fd_, buffer_.get() + filled_, room)) < 0 && errno == EINTR) {
    }
    if (n < 0) error_ = "cannot read " + name_ + ": " + std::strerror(errno);
    if (n <= 0) {
        at_end_ = true;
        return false;
    }
    filled_ += static_cast<size_t>(n);
    bytes_read_ += static_cast<uint64_t>(n);
    return true;
}

bool trace_file::next_line(std::string_view& line) {
    for (;;) {
        const char* start = buffer_.get() + position_;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', filled_ - position_));
        if (newline || (at_end_ && position_ < filled_)) {
            size_t length = newline ? static_cast<size_t>(newline - start) : filled_ - position_;
            line_start_ = position_;
            position_ += length + (newline ? 1 : 0);
            ++line_number_;
            line = {start, length};
            if (length > longest_line()) {
                error_ = name_ + ":" + std::to_string(line_number_) + ": longer than " +
                         std::to_string(longest_line()) + " bytes";
                return false;
            }
            return true;
        }
        if (filled_ - position_ > longest_line()) {
            ++line_number_;
            error_ = name_ + ":" + std::to_string(line_number_) + ": longer than " +
                     std::to_string(longest_line()) + " bytes";
            return false;
        }
        if (!refill() && position_ == filled_) return false;
    }
}

std::vector<std::string_view> trace_file::lines_before() const {
    // The block always starts at the start of a line, and each line before
    // the current one that it holds ends in a newline.
    std::vector<std::string_view> lines;
    for (size_t end = line_start_; static_cast<int>(lines.size()) < context_ && end > 0;) {
        const char* newline = static_cast<const char*>(memrchr(buffer_.get(), '\n', end - 1));
        size_t start = newline ? static_cast<size_t>(newline - buffer_.get()) + 1 : 0;
        lines.insert(lines.begin(), std::string_view(buffer_.get() + start, end - 1 - start));
        end = start;
    }
    return lines;
}

std::string_view trace_file::ahead() {
    if (position_ == filled_) refill();
    return {buffer_.get() + position_, filled_ - position_};
}

void trace_file::skip(size_t n, uint64_t lines) {
    line_number_ += lines;
    position_ += n;
}
