#include "fpucheck/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void refuse(const char* name, const char* reason) {
    std::fprintf(stderr, "fpucheck: refusing %s: it is %s\n", name, reason);
}

}  // namespace

void complain(const char* problem, const char* name) {
    std::fprintf(stderr, "fpucheck: %s %s: %s\n", problem, name, std::strerror(errno));
}

int open_regular_file(const char* name, int flags, const char* problem) {
    // O_NONBLOCK keeps a FIFO from holding the open until someone opens its
    // other end; it changes nothing for a regular file.
    int fd = open(name, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == ELOOP)
            refuse(name, "a symbolic link");
        else if (errno == ENXIO)  // a FIFO that nobody reads, or a socket
            refuse(name, "not a regular file");
        else
            complain(problem, name);
        return -1;
    }
    struct stat info;
    bool known = fstat(fd, &info) == 0;
    if (known && S_ISREG(info.st_mode)) return fd;
    if (known)
        refuse(name, "not a regular file");
    else
        complain(problem, name);
    close(fd);
    return -1;
}

bool remove_regular_file(const char* name) {
    struct stat info;
    if (lstat(name, &info) != 0) {
        if (errno == ENOENT) return true;
        complain("cannot remove", name);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        refuse(name, S_ISLNK(info.st_mode) ? "a symbolic link" : "not a regular file");
        return false;
    }
    // Should a link take the file's place after the test, unlink removes the
    // link itself and never what it points to.
    if (unlink(name) != 0 && errno != ENOENT) {
        complain("cannot remove", name);
        return false;
    }
    return true;
}
