// random_scene SEED: writes a random scene for the ray tracer, as scenepack
// reads it, to standard output: a camera and a light somewhere in front, one
// to eight objects of every shape (now and then one of no known shape), some
// rotated, textured, unlit or mirroring, now and then AND groups of one to
// three objects, and an OR network that is empty (every object that no AND
// group names is drawn) or lists some objects; now and then a network's
// item names none. The same seed gives the same scene.
#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

std::mt19937 generator;

// A number from lo to hi, printed with four decimals.
void number(double lo, double hi) {
    double unit = static_cast<double>(generator()) / 4294967296.0;
    std::printf(" %.4f", lo + (hi - lo) * unit);
}

int below(int n) { return static_cast<int>(generator() % static_cast<unsigned>(n)); }

void object() {
    const int shape = below(20) == 0 ? 3 : below(3);  // 0 sphere, 1 plane, 2 box, 3 none
    const int rotated = shape != 0 && below(2);
    std::printf("%d %d %d %d  ", below(2), shape, below(10) == 0, rotated);
    if (shape == 0) {
        number(0.2, 1.2), std::printf(" 0 0");
    } else if (shape == 1) {
        number(-0.3, 0.3), number(0.5, 1), number(-0.3, 0.3);
    } else {
        number(0.2, 1), number(0.2, 1), number(0.2, 1);
    }
    std::printf("  ");
    number(-3, 3);
    shape == 1 ? number(-1.5, -0.5) : number(-1, 2);
    number(-1, 4);
    std::printf("  ");
    below(2) ? std::printf(" 0") : (number(0, 0.8), 0);
    number(0.5, 3), number(0.2, 0.8);
    std::printf("  ");
    number(0.1, 1), number(0.1, 1), number(0.1, 1);
    if (rotated) {
        std::printf("  ");
        number(-3.2, 3.2), number(-3.2, 3.2), number(-3.2, 3.2);
    }
    std::printf("\n");
}

}  // namespace

constexpr const char* usage =
    "usage: random_scene SEED\n"
    "Writes a random scene for the ray tracer, as scenepack reads it, to standard output.\n"
    "  -h, --help   show this help\n";

int main(int argc, char** argv) {
    static const option long_options[] = {{"help", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
    const int option = getopt_long(argc, argv, "h", long_options, nullptr);
    if (option == 'h') {
        std::fputs(usage, stdout);
        return 0;
    }
    if (option != -1 || optind + 1 != argc) {
        std::fputs(usage, stderr);
        return 1;
    }
    const char* text = argv[optind];
    char* end = nullptr;
    errno = 0;
    const unsigned long seed = std::strtoul(text, &end, 10);
    if (*text < '0' || *text > '9' || *end != '\0' || errno != 0 || seed > 0xFFFFFFFF) {
        std::fprintf(stderr, "random_scene: bad seed '%s' (0 to 4294967295)\n", text);
        return 1;
    }
    generator.seed(static_cast<std::mt19937::result_type>(seed));
    number(-1, 1), number(0.5, 2.5), number(-6, -4);
    number(-0.3, 0.3), number(0, 0.3), number(1, 2);
    number(-1, 1), number(0.3, 1), number(-1, 0);
    std::printf("\n");
    const int objects = 1 + below(8);
    for (int i = 0; i < objects; i++) object();
    std::printf("-1\n");
    // Members near one another often overlap: neighbours in the list.
    if (below(2)) {
        for (int group = below(3); group < 3; group++) {
            const int first = below(objects), members = 1 + below(3);
            for (int i = 0; i < members; i++) std::printf("%d ", (first + i) % objects);
            if (below(6) == 0) std::printf("%d ", below(2) ? objects + 1 : -2);
            std::printf("-1\n");
        }
    }
    std::printf("-1\n");
    if (below(3)) {
        for (int group = below(2); group < 2; group++) {
            int items = 0;
            for (int i = 0; i < objects; i++)
                if (below(4)) std::printf("%d ", i), items++;
            if (items == 0 || below(4) == 0) std::printf("%d ", below(2) ? objects + 3 : -7);
            std::printf("-1\n");
        }
    }
    std::printf("-1\n");
    return std::fflush(stdout) == 0 ? 0 : 1;
}
