// A file that a program writes for its user (assemble's image and map,
// imgdelta's difference picture): complete or as it was, through links, into devices and
// pipes, and never over one of the program's own input files.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

// An input file of the program: what it is to the program ("source file"),
// its name and its status when opened.
struct input_file {
    std::string role;
    std::string name;
    struct stat status;
};

// NAME with its links followed. A regular file, or a new one, is written
// under a temporary name in its own folder, synced and renamed over it: the
// file is either complete or as it was, keeps its permission bits, and a link
// to it stays a link. The temporary file goes on every way out, every signal
// that ends the process included (SIGINT, SIGTERM, SIGHUP, and the SIGSEGV of
// a stack overflow). A device, a pipe, and whatever a link that the kernel
// makes up (/dev/stdout, via /proc/self/fd/1) leads to, is written in place.
// Up to four output_files at a time, for the files that one run writes.
class output_file {
public:
    // Finds what NAME names and, for a file to replace, creates the
    // temporary file. Throws std::runtime_error "cannot write NAME: why",
    // also when NAME is one of the `inputs`.
    output_file(const std::string& name, const std::vector<input_file>& inputs);
    ~output_file();
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;

    // Adds bytes to the file: to the temporary file, or to a device or pipe
    // (opened at the first bytes). Throws std::runtime_error as above when
    // they do not reach it.
    void append(const char* bytes, std::size_t size);
    // Puts the file in place once all its bytes are appended; throws as above.
    void commit();
    // Throws as the constructor does if the file is `input`, an input known
    // only later (a file that the source includes).
    void refuse(const input_file& input) const;
    // A device, a pipe or what a link of /proc leads to: written in place.
    bool in_place() const { return in_place_; }
    // The file that will be replaced or created, its links followed.
    const std::string& target() const { return target_; }

    // The whole file at once.
    void write(const std::string& bytes) {
        append(bytes.data(), bytes.size());
        commit();
    }

private:
    int in_place_fd();

    std::string name_;     // as the user named it, for messages
    std::string target_;   // the file to replace or to write in place
    bool exists_ = false;  // and its status when it exists
    struct stat status_ {};
    bool in_place_ = false;  // a device, a pipe, a file behind /proc
    int slot_ = -1;          // of its temporary file's name, while it has one
    mode_t mode_ = 0;        // of the file that replaces the target
    int temporary_fd_ = -1;  // the temporary file, until it is closed
    int in_place_fd_ = -1;   // the device or pipe, once opened
};
