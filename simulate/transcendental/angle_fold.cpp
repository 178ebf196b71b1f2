#include "simulate/transcendental/angle_fold.h"

#include "simulate/transcendental/scaling.h"

namespace {

// Above this the coarse step of sub_2pi takes off whole turns.
constexpr float coarse_threshold = 4.0f;

// Each fold is exact in double precision and rounded once to single.
float folded(double value) { return static_cast<float>(value); }

// Whole turns off, then into (-pi, pi]; true when the result is negative.
bool reduce_turns(float& b) {
    while (b > coarse_threshold) b = sub_2pi(b);
    if (b > pi) b = folded(b - two_pi);
    return b < 0;
}

}  // namespace

folded_angle fold_for_sine(float x) {
    float b = x;
    bool negative = false;
    // The sine is odd: a negative angle is folded again as its negation.
    while (reduce_turns(b)) {
        b = -b;
        negative = !negative;
    }
    if (b > half_pi) b = folded(pi - b);
    if (b > quarter_pi) return {folded(half_pi - b), true, negative};
    return {b, false, negative};
}

folded_angle fold_for_cosine(float x) {
    float b = x;
    bool negative = false;
    for (;;) {
        // The cosine is even.
        while (reduce_turns(b)) b = -b;
        if (!(b > half_pi)) break;
        // cos(b) = -cos(pi - b), with pi - b folded again from the start.
        b = folded(pi - b);
        negative = !negative;
    }
    if (b > quarter_pi) return {folded(half_pi - b), false, negative};
    return {b, true, negative};
}
