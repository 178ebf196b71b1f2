// Conversion speed on a scene of a million objects, read from a file and
// written to /dev/null, in both output modes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "scenepack/formats.h"
#include "scenepack/scene.h"
#include "scenepack/scene_input.h"
#include "scenepack/scene_output.h"

namespace {

constexpr int object_count = 1000000;

// Half the objects carry the extra vector; floats have up to seven digits.
FILE* million_object_scene(long& items) {
    FILE* scene = std::tmpfile();
    std::mt19937 random(6);
    auto real = [&] {
        std::fprintf(scene, " %.*f", static_cast<int>(random() % 4),
                     static_cast<int>(random() % 200000 - 100000) / 100.0);
    };
    for (int i = 0; i < 9; ++i) real();
    items = 9;
    for (int object = 0; object < object_count; ++object) {
        int flag = object % 2;
        std::fprintf(scene, "\n%d %d %d %d ", object, object % 50, 1, flag);
        int floats = flag ? 15 : 12;
        for (int i = 0; i < floats; ++i) real();
        items += 4 + floats;
    }
    std::fputs("\n-1\n1 2 3 -1 -1\n4 5 -1 -1\n", scene);
    items += 10;
    return scene;
}

void convert(benchmark::State& state, byte_format out) {
    long items;
    FILE* scene = million_object_scene(items);
    for (auto _ : state) {
        std::rewind(scene);
        start_reading(scene);
        start_writing(std::fopen("/dev/null", "w"));
        sld(out);
        finish_writing();
    }
    state.SetItemsProcessed(state.iterations() * items);
    std::fclose(scene);
}

}  // namespace

BENCHMARK_CAPTURE(convert, raw, B)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, hex, H)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
