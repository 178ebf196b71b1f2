#include "fpucheck/edge_cases.h"

#include <cmath>
#include <set>
#include <string_view>
#include <utility>

#include "simulate/transcendental/sin_cos_atan.h"

namespace {

constexpr uint32_t sign_bit = 0x80000000;
constexpr uint32_t all_ones = 0x7FFFFF;  // the fraction field

constexpr uint32_t word(uint32_t sign, uint32_t exponent, uint32_t fraction) {
    return sign << 31 | exponent << 23 | fraction;
}

// Words that every operation meets: zeros of both signs, exponent 0 with a
// fraction, the smallest and the largest exponents with fractions 0, 1 and
// all ones, the words around 1.0, and 12-bit halves at their edges (the
// multiplier's partial products). Each with both signs.
std::vector<uint32_t> special_words() {
    const uint32_t magnitudes[] = {
        0x00000000, 0x00000001, 0x00400000, 0x007FFFFF,              // exponent 0
        0x00800000, 0x00800001, 0x00FFFFFF, 0x01000000,              // exponents 1 and 2
        0x3F800000, 0x3FFFFFFF, 0x40000000, 0x40000001, 0x40400000,  // around 1.0
        0x407FFFFF, 0x40000FFF, 0x40001000, 0x407FF000,              // all ones, 12-bit halves
        0x7F000000, 0x7F7FFFFF, 0x7F800000, 0x7F800001, 0x7FFFFFFF,  // exponents 254 and 255
    };
    std::vector<uint32_t> words;
    for (uint32_t m : magnitudes) words.insert(words.end(), {m, m | sign_bit});
    return words;
}

class pair_list {
public:
    void add(uint32_t a, uint32_t b = 0) {
        if (seen_.insert({a, b}).second) pairs_.push_back({a, b});
    }
    std::vector<operand_pair> take() { return std::move(pairs_); }

private:
    std::set<std::pair<uint32_t, uint32_t>> seen_;
    std::vector<operand_pair> pairs_;
};

void every_pair_of(pair_list& list, const std::vector<uint32_t>& words) {
    for (uint32_t a : words)
        for (uint32_t b : words) list.add(a, b);
}

void adder_cases(pair_list& list) {
    every_pair_of(list, special_words());
    // The truncation boundary: the smaller operand shifted by every distance
    // from 0 to 26, with its low bits set or clear, added and subtracted.
    for (uint32_t d = 0; d <= 26; ++d)
        for (uint32_t fraction : {0u, 1u, 0x400000u, all_ones})
            for (uint32_t sign : {0u, 1u}) {
                list.add(word(0, 128, 0), word(sign, 128 - d, fraction));
                list.add(word(0, 128, all_ones), word(sign, 128 - d, fraction));
            }
    // Cancellation to zero and near it: a against -(a + k).
    for (uint32_t a : {word(0, 128, 0), word(0, 128, 1), word(0, 128, all_ones), word(0, 1, 0), word(0, 1, 5),
                       word(0, 255, all_ones), word(0, 200, 0x123456)})
        for (int k = -3; k <= 3; ++k) list.add(a, (a + static_cast<uint32_t>(k)) ^ sign_bit);
    // Carries out of the mantissa, at the bottom, the middle and the top of
    // the exponents (where the carry overflows).
    for (uint32_t e : {1u, 2u, 127u, 128u, 254u, 255u})
        for (uint32_t fraction : {all_ones, all_ones - 1, 0x400000u}) {
            list.add(word(0, e, fraction), word(0, e, fraction));
            list.add(word(0, e, all_ones), word(0, e > 23 ? e - 23 : 1, fraction));
        }
    // Results that would need exponent field 0: underflow.
    for (uint32_t fraction : {0u, 1u, 0x400000u, all_ones}) {
        list.add(word(0, 1, fraction), word(1, 1, 0));
        list.add(word(0, 0, fraction), word(0, 0, fraction));
    }
}

void multiplier_cases(pair_list& list) {
    every_pair_of(list, special_words());
    // Exponents whose sum lies at the edges of the range: result fields
    // -1 to 1 and 254 to 256, with products below 2 and at 2 or above.
    for (int field : {-1, 0, 1, 254, 255, 256})
        for (int ea : {1, 2, 64, 128, 129, 200, 254, 255}) {
            int eb = field + 128 - ea;
            if (eb < 1 || eb > 255) continue;
            for (uint32_t fraction : {0u, all_ones})
                list.add(word(0, ea, fraction), word(1, static_cast<uint32_t>(eb), fraction));
        }
    // The 12-bit halves: low halves zero (the correction is exact), all ones
    // and one, high halves at their ends.
    const uint32_t fractions[] = {0, 1, 0x800, 0xFFF, 0x1000, 0x7FF000, 0x7FF800, all_ones};
    for (uint32_t fa : fractions)
        for (uint32_t fb : fractions) list.add(word(0, 128, fa), word(1, 128, fb));
    // The truncation boundary: significand products just below and above 2.
    const uint32_t root_two = 0x3504F3;  // the fraction of sqrt(2)
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j)
            list.add(word(0, 128, root_two + static_cast<uint32_t>(i)),
                     word(0, 128, root_two + static_cast<uint32_t>(j)));
}

// One-operand operations: the special words, the edges of every seed
// interval (`interval_bits` fraction bits pick the seed, at `exponents`), and
// every exponent that reaches a range edge with fractions 0, 1, half and all
// ones.
void seeded_cases(pair_list& list, int interval_bits, std::initializer_list<uint32_t> exponents) {
    for (uint32_t w : special_words()) list.add(w);
    const uint32_t width = 1u << (23 - interval_bits);
    for (uint32_t e : exponents)
        for (uint32_t k = 0; k < (1u << interval_bits); ++k) {
            list.add(word(0, e, k * width));
            list.add(word(0, e, k * width + width - 1));
        }
    for (uint32_t e : {0u, 1u, 2u, 3u, 126u, 127u, 128u, 129u, 130u, 252u, 253u, 254u, 255u})
        for (uint32_t fraction : {0u, 1u, 0x400000u, all_ones - 15, all_ones})
            for (uint32_t sign : {0u, 1u}) list.add(word(sign, e, fraction));
}

// SIN, COS and ATAN: words around the angles where the fold changes its
// course (pi/4, pi/2, pi, 3pi/2, 2pi, the coarse step's 4.0 and its larger
// turns, the reach of the CORDIC table), zero and the smallest and largest
// angles, each word with its neighbours two either side and both signs;
// and words that read as infinities and NaNs.
void angle_cases(pair_list& list, bool arctangent) {
    for (uint32_t w : special_words()) list.add(w);
    std::vector<double> angles = {0.0,
                                  0.7853981633974483,
                                  1.5707963267948966,
                                  2.356194490192345,
                                  3.141592653589793,
                                  4.71238898038469,
                                  6.283185307179586,
                                  4.0,
                                  8.0,
                                  16.0,
                                  1000000.0,
                                  1.7432866,
                                  1e-30};
    if (arctangent) angles = {0.0, 1.0, 0.5, 2.0, 1e-30, 1e-10, 16777216.0, 1e30};
    for (double angle : angles) {
        uint32_t w = host_to_word(angle);
        for (int k = -2; k <= 2; ++k)
            for (uint32_t sign : {0u, sign_bit}) list.add((w + static_cast<uint32_t>(k)) ^ sign);
    }
    for (uint32_t w : {0x7F800000u, 0x7F800001u, 0x7FC00000u, 0x7FFFFFFFu})
        for (uint32_t sign : {0u, sign_bit}) list.add(w | sign);
}

}  // namespace

std::vector<operand_pair> edge_cases(const unit_operation& op) {
    pair_list list;
    std::string_view name = op.name;
    if (name == "fadd" || name == "fsub")
        adder_cases(list);
    else if (name == "fmul")
        multiplier_cases(list);
    else if (name == "finv")
        seeded_cases(list, 9, {128, 129});
    else if (name == "fsqrt")
        seeded_cases(list, 8, {128, 129});
    else
        angle_cases(list, name == "atan");
    return list.take();
}
