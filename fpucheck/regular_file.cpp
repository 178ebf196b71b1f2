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

bool empty_own_file(const char* name) {
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        close(fd);
        return true;
    }
    if (errno != EEXIST) {
        complain("cannot create", name);
        return false;
    }
    fd = open_regular_file(name, O_WRONLY, "cannot open");
    if (fd < 0) return false;
    struct stat info;
    bool emptied = false;
    if (fstat(fd, &info) != 0)
        complain("cannot open", name);
    else if (info.st_uid != geteuid())
        refuse(name, "another user's file");
    else if (info.st_nlink != 1)
        refuse(name, "a file with other hard links");
    else if (ftruncate(fd, 0) != 0 || fchmod(fd, 0600) != 0)
        complain("cannot empty", name);
    else
        emptied = true;
    close(fd);
    return emptied;
}
