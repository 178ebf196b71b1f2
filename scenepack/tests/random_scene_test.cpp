// Random scenes, converted by the program and packed by the plain encoder
// below, which builds the expected words along with the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "testing/hex_lines.h"
#include "testing/run_program.h"

namespace {

class scene_writer {
public:
    explicit scene_writer(unsigned seed) : random_(seed) {}

    std::string text;
    std::vector<uint32_t> words;

    int pick(int n) { return static_cast<int>(random_() % n); }

    // Any 32-bit value but -1, written with an optional '+' or leading zeros.
    void integer(int32_t value) {
        separate();
        if (value >= 0 && pick(8) == 0) text += '+';
        if (value < 0) text += '-';
        text += std::string(pick(8) == 0 ? 2 : 0, '0');
        text += std::to_string(value < 0 ? -static_cast<int64_t>(value) : value);
        words.push_back(static_cast<uint32_t>(value));
    }
    void any_integer() {
        int32_t value = pick(2) ? pick(2000) - 1000 : static_cast<int32_t>(random_());
        integer(value == -1 ? 0 : value);
    }
    void end_marker() {
        separate();
        text += "-1";
        words.push_back(0xFFFFFFFF);
    }

    // A float as "%.9g" or "%a" of random finite bits (both give the bits
    // back exactly), or as a decimal with many digits, rounded by strtof.
    void real() {
        separate();
        char piece[64];
        if (pick(3) == 0) {
            std::string decimal = std::to_string(1 + pick(999999)) + "." + std::to_string(random_()) +
                                  std::to_string(random_()) + "e" + std::to_string(pick(75) - 45);
            text += decimal;
            words.push_back(std::bit_cast<uint32_t>(std::strtof(decimal.c_str(), nullptr)));
            return;
        }
        uint32_t bits;
        do bits = static_cast<uint32_t>(random_());
        while ((bits & 0x7F800000) == 0x7F800000);
        std::snprintf(piece, sizeof piece, pick(2) ? "%.9g" : "%a", std::bit_cast<float>(bits));
        text += piece;
        words.push_back(bits);
    }
    void vector() {
        for (int i = 0; i < 3; ++i) real();
    }

private:
    void separate() {
        static const char* const spaces[] = {" ", " ", "\n", "\t", "  ", "\r\n", "\v", "\f", " \n\n "};
        if (!text.empty()) text += spaces[pick(9)];
    }

    std::mt19937 random_;
};

// Equal outputs, or where they part: a whole scene is too long to print.
void expect_same_bytes(const std::string& actual, const std::string& expected) {
    auto [at, _] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    EXPECT_TRUE(actual == expected) << "sizes " << actual.size() << " and " << expected.size()
                                    << ", first difference at byte " << at - actual.begin();
}

void check_random_scene(unsigned seed, int most_objects) {
    scene_writer scene(seed);
    scene.vector();
    for (int i = 0; i < 6; ++i) scene.real();
    for (int objects = scene.pick(most_objects + 1); objects > 0; --objects) {
        for (int i = 0; i < 3; ++i) scene.any_integer();
        bool flag = scene.pick(2);
        scene.integer(flag ? scene.pick(2) ? 1 : -1 - scene.pick(100) : 0);
        scene.vector();
        scene.vector();
        for (int i = 0; i < 3; ++i) scene.real();
        scene.vector();
        if (flag) scene.vector();
    }
    scene.end_marker();
    for (int network = 0; network < 2; ++network) {
        for (int groups = scene.pick(5); groups > 0; --groups) {
            for (int items = 1 + scene.pick(6); items > 0; --items) scene.any_integer();
            scene.end_marker();
        }
        scene.end_marker();
    }
    if (scene.pick(2)) scene.text += "\n";

    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string bytes = words_to_bytes(scene.words);
    program_result raw = run_program(program_path("scenepack"), {}, scene.text);
    expect_same_bytes(raw.out, bytes);
    EXPECT_EQ(raw.err, "");
    EXPECT_EQ(raw.status, 0);
    program_result hex = run_program(program_path("scenepack"), {"-h"}, scene.text);
    expect_same_bytes(hex.out, hex_lines(bytes));
    EXPECT_EQ(hex.status, 0);
}

}  // namespace

TEST(RandomScene, ConvertsAsThePlainEncoderPacksIt) {
    for (unsigned seed = 1; seed <= 40; ++seed) check_random_scene(seed, 20);
}

// Large enough that words straddle the reader's chunks many times.
TEST(RandomScene, LongSceneConvertsAsThePlainEncoderPacksIt) { check_random_scene(99, 5000); }
