#include "scenepack/finish.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scenepack/scene_output.h"

void finish(std::string_view fault) {
    bool written = finish_writing();
    int write_errno = errno;
    if (!fault.empty())
        std::fprintf(stderr, "scenepack: %.*s\n", static_cast<int>(fault.size()), fault.data());
    if (!written) std::fprintf(stderr, "scenepack: standard output: %s\n", std::strerror(write_errno));
    std::exit(fault.empty() && written ? 0 : 1);
}
