// Reading assembly source from files: the program's own source and every
// file it includes.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Far more than any program needs (the memory holds 1,048,576 words), and a
// bound for an endless stream such as /dev/zero.
constexpr size_t longest_source = size_t{1} << 28;

// "cannot read PATH: why", and the why alone.
class read_error : public std::runtime_error {
public:
    read_error(const std::string& path, const std::string& reason)
        : std::runtime_error("cannot read " + path + ": " + reason), reason_(reason) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// A source file opened for reading; errors throw read_error.
class source_file {
public:
    explicit source_file(const std::string& path);
    // The file's status when it was opened.
    const struct stat& status() const { return status_; }
    // All of its text, at most longest_source bytes.
    std::string read();

private:
    std::string path_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    struct stat status_;
};

// What .include finds at a path.
struct included_text {
    bool exists = false;   // false: nothing of that name (the next folder is tried)
    std::string text;      // the file's text, when it could be read
    std::string error;     // why a file that exists could not be read ("Permission denied")
    std::string identity;  // the same for every name of one file, so that a cycle is seen
};

using include_reader = std::function<included_text(const std::string& path)>;

// The identity of a file on the file system, its device and inode ("2049:1234"),
// or the path itself where there is no such file.
std::string file_identity(const std::string& path);

// The files of the file system, through source_file.
included_text read_included_file(const std::string& path);

// Where `.include "stdlib.s"` finds the standard library without -I: beside
// an installed program, in ../share/processor_tools/asmlib from the folder of
// the program itself; then in the folder the build names (ASMLIB_DIR, the
// tree's asmlib/ by default). assemble and compile look there.
std::vector<std::string> standard_include_directories();
