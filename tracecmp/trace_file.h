// A trace file read in large blocks, line by line or as runs of bytes, in
// constant memory whatever its length: a block of the file, the line being
// read, and the lines before it that a report may show.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The newlines among the n bytes.
uint64_t newlines_in(const char* bytes, size_t n);

class trace_file {
public:
    // `name` is the file as the user named it; "-" reads standard input.
    // Keeps up to `context` lines before the current one. Reads `block`
    // bytes at a time; a line may be a quarter of that long, and so may the
    // context kept.
    trace_file(std::string name, int context, size_t block = size_t{1} << 20);
    ~trace_file();
    trace_file(const trace_file&) = delete;
    trace_file& operator=(const trace_file&) = delete;

    // Opens the file; false with the reason in `error`.
    bool open(std::string& error);
    const std::string& name() const { return name_; }

    // The next line without its newline, or false at the end of the file
    // (or on an error, which error() then holds).
    bool next_line(std::string_view& line);
    // The number of the line that next_line gave last, from 1.
    uint64_t line_number() const { return line_number_; }
    // Up to `context` lines before that line, the oldest first.
    std::vector<std::string_view> lines_before() const;

    // The bytes after the last line given, as far as the block holds them;
    // empty at the end of the file. skip(n, lines) passes over n of them,
    // `lines` whole lines (newlines_in).
    std::string_view ahead();
    void skip(size_t n, uint64_t lines);

    const std::string& error() const { return error_; }
    uint64_t bytes_read() const { return bytes_read_; }
    uint64_t size() const { return size_; }  // of a regular file; 0 otherwise

    size_t longest_line() const { return block_ / 4; }

private:
    bool refill();

    std::string name_;
    int context_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;  // not cleared: only what is read from the file is looked at
    size_t block_, capacity_;
    size_t line_start_ = 0;  // of the line given last
    size_t position_ = 0;    // after it and its newline
    size_t filled_ = 0;
    bool at_end_ = false;
    uint64_t line_number_ = 0;
    uint64_t bytes_read_ = 0, size_ = 0;
    std::string error_;
};
