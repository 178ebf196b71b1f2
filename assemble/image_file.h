// The image file that assemble writes: complete or as it was, through links,
// into devices and pipes, and never over its own source.
#pragma once

#include <sys/stat.h>

#include <string>

// IMAGE with its links followed. A regular file, or a new one, is written
// under a temporary name in its own folder, synced and renamed over it: the
// file is either complete or as it was, keeps its permission bits, and a link
// to it stays a link. The temporary file goes on every way out, SIGINT, SIGTERM
// and SIGHUP included. A device, a pipe, and whatever a link that the kernel
// makes up (/dev/stdout, via /proc/self/fd/1) leads to, is written in place.
// One image_file at a time: the signal handler knows a single temporary name.
class image_file {
public:
    // Finds what IMAGE names and, for a file to replace, creates the
    // temporary file. Throws std::runtime_error "cannot write IMAGE: why",
    // also when IMAGE is the file `source` (the status of the open source).
    image_file(const std::string& image, const std::string& source_name, const struct stat& source);
    ~image_file();
    image_file(const image_file&) = delete;
    image_file& operator=(const image_file&) = delete;

    // Puts the bytes in place; throws std::runtime_error as above when any
    // of them does not reach the file.
    void write(const std::string& bytes);

private:
    std::string image_;      // as the user named it, for messages
    std::string target_;     // the file to replace or to write in place
    bool in_place_ = false;  // a device, a pipe, a file behind /proc
    mode_t mode_ = 0;        // of the file that replaces the target
    int temporary_fd_ = -1;  // the temporary file, until it is closed
};
