#include "fpucheck/run_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "fpucheck/regular_file.h"

namespace {

// Whether `name` is there, is no directory, and grants `mode` (R_OK, X_OK);
// when not, says so with `problem`.
bool usable(const char* name, int mode, const char* problem) {
    struct stat info;
    bool ok = stat(name, &info) == 0 && access(name, mode) == 0;
    if (ok && S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        ok = false;
    }
    if (!ok) complain(problem, name);
    return ok;
}

}  // namespace

bool lock_folder(const char* name) {
    // Opened for reading only: a lock file that another user left behind can
    // be locked all the same. The descriptor stays open, and the lock held,
    // until the process ends; the command of a cycle does not inherit it.
    int fd = open_regular_file(name, O_RDONLY | O_CREAT, "cannot create");
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK)
        std::fprintf(stderr, "fpucheck: another fpucheck run holds %s in this folder\n", name);
    else
        complain("cannot lock", name);
    close(fd);
    return false;
}

bool programs_present() {
    bool simulator = usable("./simulate", X_OK, "cannot run");
    bool test_program = usable("fpucheck.bin", R_OK, "cannot read");
    return simulator && test_program;
}
