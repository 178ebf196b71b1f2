// sinprobe: both sine approximations against the host library, one line per
// exponent field from 100 to 179.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "simulate/core/host_float.h"
#include "sinprobe/randfloat.h"
#include "sinprobe/sine_trial.h"

int main() {
    set_host_float_mode();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (int e = 100; e <= 179; ++e) {
        const sine_trial t = run_trial(randfloat(e));
        std::printf("%d: %e: %e, %e, %e, %e, %e, %d, %d\n", e, double{t.x}, double{t.a}, double{t.s},
                    double{t.m}, double{t.a_error}, double{t.m_error}, int{t.a_within}, int{t.m_within});
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "sinprobe: cannot write standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
