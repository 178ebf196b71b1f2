// Both directions between decimal text and the float word, in exact
// arithmetic on big integers.
#include "isa/float_decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Just enough of an unsigned big integer to turn an exact decimal into its
// leading 24 binary digits: least significant 32-bit limb first, no leading
// zero limbs.
class big_unsigned {
public:
    explicit big_unsigned(uint32_t value = 0) {
        if (value) limbs_.push_back(value);
    }

    void multiply_add(uint32_t factor, uint32_t addend) {
        uint64_t carry = addend;
        for (auto& limb : limbs_) {
            uint64_t product = uint64_t{limb} * factor + carry;
            limb = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
    }

    big_unsigned shifted_left(unsigned bits) const {
        big_unsigned result;
        result.limbs_.assign(bits / 32, 0);
        unsigned shift = bits % 32;
        uint32_t carry = 0;
        for (uint32_t limb : limbs_) {
            result.limbs_.push_back(limb << shift | carry);
            carry = shift ? limb >> (32 - shift) : 0;
        }
        if (carry) result.limbs_.push_back(carry);
        result.trim();
        return result;
    }

    // Requires *this >= other.
    void subtract(const big_unsigned& other) {
        uint64_t borrow = 0;
        for (size_t i = 0; i < limbs_.size(); ++i) {
            uint64_t take = borrow + (i < other.limbs_.size() ? other.limbs_[i] : 0);
            borrow = limbs_[i] < take;
            limbs_[i] = static_cast<uint32_t>(limbs_[i] - take);
        }
        trim();
    }

    // Divides by a small divisor in place; the remainder.
    uint32_t divide(uint32_t divisor) {
        uint64_t remainder = 0;
        for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
            uint64_t dividend = remainder << 32 | *limb;
            *limb = static_cast<uint32_t>(dividend / divisor);
            remainder = dividend % divisor;
        }
        trim();
        return static_cast<uint32_t>(remainder);
    }

    std::string decimal() const {
        big_unsigned rest = *this;
        std::string digits;
        while (!rest.is_zero()) digits += static_cast<char>('0' + rest.divide(10));
        if (digits.empty()) digits = "0";
        return {digits.rbegin(), digits.rend()};
    }

    int bit_length() const {
        if (limbs_.empty()) return 0;
        return static_cast<int>(32 * limbs_.size()) - __builtin_clz(limbs_.back());
    }

    bool is_zero() const { return limbs_.empty(); }

    friend bool operator<(const big_unsigned& a, const big_unsigned& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size();
        return std::lexicographical_compare(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(),
                                            b.limbs_.rend());
    }

private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<uint32_t> limbs_;
};

big_unsigned power_of_ten(int exponent) {
    big_unsigned value(1);
    for (int i = 0; i < exponent; ++i) value.multiply_add(10, 0);
    return value;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number split into its significant digits and a power of ten.
struct decimal {
    bool negative = false;
    std::string digits;  // without leading zeros; empty for zero
    long exponent = 0;   // value = digits * 10^exponent
};

bool parse_decimal(std::string_view text, decimal& number) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
    size_t digit_count = 0;
    for (bool after_point = false; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' && !after_point) {
            after_point = true;
        } else if (is_digit(c)) {
            ++digit_count;
            if (!number.digits.empty() || c != '0') number.digits += c;
            if (after_point) --number.exponent;
        } else {
            break;
        }
    }
    if (digit_count == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative_exponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
        if (i == text.size()) return false;
        long written = 0;
        for (; i < text.size() && is_digit(text[i]); ++i)
            written = std::min(written * 10 + (text[i] - '0'), 1'000'000L);  // far beyond any word
        number.exponent += negative_exponent ? -written : written;
    }
    return i == text.size();
}

constexpr int hidden_bit = 23;
constexpr int exponent_bias = 128;
constexpr int lowest_power = 1 - exponent_bias;     // exponent field 1
constexpr int highest_power = 255 - exponent_bias;  // exponent field 255

}  // namespace

float_conversion float_word_from_decimal(std::string_view text) {
    decimal number;
    if (!parse_decimal(text, number)) return {0, "malformed float '" + std::string(text) + "'"};
    if (number.digits.empty()) return {0, ""};

    const std::string out_of_range = "float " + std::string(text) + " out of range";
    // 10^39 lies above the largest word and 10^-40 below 2^-127; this bound
    // keeps the exact arithmetic small.
    long magnitude = static_cast<long>(number.digits.size()) + number.exponent;
    if (magnitude > 39 || magnitude < -39) return {0, out_of_range};

    big_unsigned numerator;
    for (char c : number.digits) numerator.multiply_add(10, static_cast<uint32_t>(c - '0'));
    big_unsigned denominator(1);
    if (number.exponent > 0)
        for (long i = 0; i < number.exponent; ++i) numerator.multiply_add(10, 0);
    else
        denominator = power_of_ten(static_cast<int>(-number.exponent));

    // power: the p with 2^p <= value < 2^(p+1).
    int power = numerator.bit_length() - denominator.bit_length();
    auto scaled_numerator = [&](int p) { return numerator.shifted_left(p < 0 ? -p : 0); };
    auto scaled_denominator = [&](int p) { return denominator.shifted_left(p > 0 ? p : 0); };
    if (scaled_numerator(power) < scaled_denominator(power)) --power;
    if (power < lowest_power || power > highest_power) return {0, out_of_range};

    // The 24-bit significand floor(value * 2^(23 - power)), by long division.
    big_unsigned remainder = scaled_numerator(power - hidden_bit);
    big_unsigned divisor = scaled_denominator(power - hidden_bit);
    uint32_t significand = 0;
    for (int bit = hidden_bit; bit >= 0; --bit) {
        big_unsigned step = divisor.shifted_left(bit);
        if (!(remainder < step)) {
            remainder.subtract(step);
            significand |= 1u << bit;
        }
    }

    // Beyond the largest word, (2 - 2^-23) * 2^127, truncation would hide
    // an overflow.
    if (power == highest_power && significand == 0xFFFFFF && !remainder.is_zero()) return {0, out_of_range};

    uint32_t sign = number.negative ? 1u << 31 : 0;
    uint32_t exponent_field = static_cast<uint32_t>(power + exponent_bias);
    return {sign | exponent_field << hidden_bit | (significand & 0x7FFFFF), ""};
}

namespace {

// The word's magnitude m * 2^k, with m the 24-bit significand.
struct binary_value {
    uint32_t significand;
    int power;
};

binary_value magnitude(uint32_t word) {
    int exponent_field = static_cast<int>(word >> hidden_bit & 255);
    return {(word & 0x7FFFFF) | 1u << hidden_bit, exponent_field - exponent_bias - hidden_bit};
}

// Every digit of m * 2^k: an integer for k >= 0, else m * 5^-k / 10^-k.
std::string exact_decimal(binary_value v) {
    big_unsigned value(v.significand);
    if (v.power >= 0) return value.shifted_left(static_cast<unsigned>(v.power)).decimal();
    for (int i = 0; i < -v.power; ++i) value.multiply_add(5, 0);
    std::string digits = value.decimal();
    size_t fraction_digits = static_cast<size_t>(-v.power);
    if (digits.size() <= fraction_digits) digits.insert(0, fraction_digits - digits.size() + 1, '0');
    digits.insert(digits.size() - fraction_digits, ".");
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    return digits;
}

}  // namespace

std::optional<std::string> decimal_of_float_word(uint32_t word) {
    if (word == 0) return "0";
    if ((word >> hidden_bit & 255) == 0) return std::nullopt;
    const uint32_t unsigned_word = word & 0x7FFFFFFF;
    const std::string sign = word >> 31 ? "-" : "";
    const binary_value v = magnitude(word);
    // The middle of the values that truncate to the word, exact in a double:
    // its roundings to ever more digits reach into them.
    const double middle = std::ldexp(2.0 * v.significand + 1, v.power - 1);
    for (int digits = 1; digits <= 17; ++digits) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*g", digits, middle);
        const float_conversion back = float_word_from_decimal(text);
        if (back.error.empty() && back.word == unsigned_word) return sign + text;
    }
    return sign + exact_decimal(v);
}
