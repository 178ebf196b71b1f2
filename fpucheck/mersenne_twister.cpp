#include "fpucheck/mersenne_twister.h"

namespace {

constexpr int state_words = 624;
constexpr int middle_distance = 397;
constexpr uint32_t upper_mask = 0x80000000;  // the bit kept from mt[i]
constexpr uint32_t lower_mask = 0x7FFFFFFF;  // the bits taken from mt[i + 1]
constexpr int never_seeded = state_words + 1;
constexpr uint32_t default_seed = 5489;

uint32_t mt[state_words];
int mti = never_seeded;  // next word to temper; state_words means "twist first"

uint32_t twisted(uint32_t upper_word, uint32_t lower_word, uint32_t distant_word) {
    static const uint32_t mag01[2] = {0, 0x9908B0DF};
    uint32_t y = (upper_word & upper_mask) | (lower_word & lower_mask);
    return distant_word ^ (y >> 1) ^ mag01[y & 1];
}

void twist() {
    for (int i = 0; i < state_words; ++i)
        mt[i] = twisted(mt[i], mt[(i + 1) % state_words], mt[(i + middle_distance) % state_words]);
}

}  // namespace

void mtsrand(uint32_t seed) {
    mt[0] = seed;
    for (int i = 1; i < state_words; ++i)
        mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + static_cast<uint32_t>(i);
    mti = state_words;
}

uint32_t mtrand() {
    if (mti >= state_words) {
        if (mti == never_seeded) mtsrand(default_seed);
        twist();
        mti = 0;
    }
    uint32_t y = mt[mti++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680;
    y ^= (y << 15) & 0xEFC60000;
    y ^= y >> 18;
    return y;
}
