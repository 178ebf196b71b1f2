// Every file that a program of the tool-set writes for its user (assemble's
// image and map, imgdelta's difference picture, simulate's write_file, trace
// and statistics): complete or as it was, through links, into devices and
// pipes, and never over one of the program's own input files or another of
// its outputs.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

// An input file of the program: what it is to the program ("source file"),
// its name and its status when opened.
struct input_file {
    std::string role;
    std::string name;
    struct stat status;
};

// An output refused because it is an input or another output.
class same_file_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// NAME with its links followed. A regular file, or a new one, is written
// under a temporary name in its own folder, synced and renamed over it: the
// file is either complete or as it was, keeps its permission bits, and a link
// to it stays a link. The temporary file goes on every way out, every signal
// that ends the process included (SIGINT, SIGTERM, SIGHUP, and the SIGSEGV of
// a stack overflow). A device, a pipe, and whatever a link that the kernel
// makes up (/dev/stdout, via /proc/self/fd/1) leads to, is written in place.
// "-" is standard output, written in place.
//
// A streamed output (write_file, a trace: written while the program runs,
// read while it is written) is written in place even when it is a regular
// file: it is truncated, not replaced, once every output of the run has
// passed the guard (`descriptor`).
//
// The guard: an output that is, by any name or link, the same file (device
// and inode) as one of the inputs, or as another output alive at the time
// (or will be created at the same place), is refused when it is constructed,
// before anything is truncated. Pipes and devices may be named twice
// (/dev/null as read_file and write_file).
//
// Up to eight output_files at a time, for the files that one run writes.
class output_file {
public:
    enum class writing { whole, streamed };

    // Finds what NAME names and, for a file to replace, creates the
    // temporary file. Throws std::runtime_error "cannot write NAME: why";
    // same_file_error "cannot write NAME: it is the ROLE OTHER" when NAME is
    // one of the `inputs` or another output (ROLE names that output: "trace").
    output_file(const std::string& name, const std::vector<input_file>& inputs,
                const std::string& role = "output", writing how = writing::whole);
    // Inputs that every output_file constructed from now on is also held
    // against (a program that opens outputs in several places notes its
    // inputs once).
    static void note_inputs(const std::vector<input_file>& inputs);
    // Removes the temporary file of every output_file alive: for a signal
    // handler of the program's own that ends the process (an output_file
    // leaves such a handler in place). Async-signal-safe.
    static void remove_temporaries();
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
    // A streamed output's file, opened for writing and truncated (a regular
    // file) the first time; it stays the output_file's. Throws as above.
    int descriptor();
    // A device, a pipe, standard output, what a link of /proc leads to, or a
    // streamed output: written in place.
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
    void refuse_other_outputs() const;
    bool same_file(const output_file& other) const;

    std::string name_;  // as the user named it, for messages
    std::string role_;
    bool streamed_ = false;
    std::string target_;   // the file to replace or to write in place
    bool exists_ = false;  // and its status when it exists
    struct stat status_ {};
    bool in_place_ = false;  // a device, a pipe, a file behind /proc
    int slot_ = -1;          // of its temporary file's name, while it has one
    mode_t mode_ = 0;        // of the file that replaces the target
    int temporary_fd_ = -1;  // the temporary file, until it is closed
    int in_place_fd_ = -1;   // the device or pipe, once opened
};
