// sinprobe: both sine approximations against the host library, one line per
// exponent field from 100 to 179. Its arguments are ignored, but for -h,
// --help or --version alone.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "cli/usage.h"
#include "simulate/core/host_float.h"
#include "sinprobe/randfloat.h"
#include "sinprobe/sine_trial.h"

namespace {

const char help[] =
    "Usage: sinprobe\n"
    "Measures two sine approximations against the host library: one line per\n"
    "exponent field e from 100 to 179, on a random argument x of that exponent:\n"
    "e, x, the fixed-point reduction's sine A, the reference S, the simulator's\n"
    "reduction's sine M, |S - A|, |S - M|, and two flags, 1 when the error is below\n"
    "|S| x 2^-18. Every other argument is ignored.\n"
    "\n"
    "  -h, --help     show this help\n"
    "      --version  show the version\n"
    "\n"
    "Status: 0, or 1 when standard output cannot be written.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))
        print_help("sinprobe", help);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) print_version("sinprobe");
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
