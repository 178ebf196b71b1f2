// Constant folding.
#include "compile/constant_folding.h"

#include "simulate/fpu/float_unit.h"

namespace {

constexpr uint32_t float_sign = 0x80000000;
constexpr uint32_t float_exponent = 0x7F800000;

expression_ptr integer_result(const expression& from, int64_t value, const type* t) {
    auto e = std::make_unique<expression>();
    e->kind = expression_kind::integer_constant;
    e->value_type = t;
    e->at = from.at;
    e->value = normalised_integer(value, t);
    return e;
}

expression_ptr float_result(const expression& from, uint32_t word) {
    auto e = std::make_unique<expression>();
    e->kind = expression_kind::float_constant;
    e->value_type = from.value_type;
    e->at = from.at;
    e->value = word;
    return e;
}

bool is_zero_word(uint32_t w) { return (w & float_exponent) == 0; }

// Whether a constant operand counts as true.
bool truth(const expression& e) {
    if (e.kind == expression_kind::float_constant) return !is_zero_word(static_cast<uint32_t>(e.value));
    return e.value != 0;
}

expression_ptr fold_integer_binary(expression_ptr e, diagnostics& errors) {
    const expression& a = *e->a;
    const expression& b = *e->b;
    const type* operand = a.value_type;
    bool u = operand->is_unsigned;
    uint32_t x = static_cast<uint32_t>(a.value), y = static_cast<uint32_t>(b.value);
    int32_t sx = static_cast<int32_t>(x), sy = static_cast<int32_t>(y);
    const std::string& o = e->op;
    const type* t = e->value_type;
    if (o == "+") return integer_result(*e, x + y, t);
    if (o == "-") return integer_result(*e, x - y, t);
    if (o == "*") return integer_result(*e, x * y, t);
    if (o == "&") return integer_result(*e, x & y, t);
    if (o == "|") return integer_result(*e, x | y, t);
    if (o == "^") return integer_result(*e, x ^ y, t);
    if (o == "/" || o == "%") {
        if (y == 0) return e;
        if (u) return integer_result(*e, o == "/" ? x / y : x % y, t);
        if (sx == INT32_MIN && sy == -1) return integer_result(*e, o == "/" ? INT32_MIN : 0, t);
        return integer_result(*e, o == "/" ? sx / sy : sx % sy, t);
    }
    if (o == "<<" || o == ">>") {
        if (sy < 0 || sy > 31)
            errors.warning(b.at,
                           "shift count " + std::to_string(sy) + " is outside 0 to 31; it counts modulo 32");
        uint32_t n = y & 31;
        if (o == "<<") return integer_result(*e, x << n, t);
        return integer_result(*e, u ? x >> n : static_cast<uint32_t>(sx >> n), t);
    }
    if (o == "==") return integer_result(*e, x == y, t);
    if (o == "!=") return integer_result(*e, x != y, t);
    bool less = u ? x < y : sx < sy;
    bool greater = u ? x > y : sx > sy;
    if (o == "<") return integer_result(*e, less, t);
    if (o == ">") return integer_result(*e, greater, t);
    if (o == "<=") return integer_result(*e, !greater, t);
    if (o == ">=") return integer_result(*e, !less, t);
    return e;
}

expression_ptr fold_float_binary(expression_ptr e) {
    uint32_t x = static_cast<uint32_t>(e->a->value), y = static_cast<uint32_t>(e->b->value);
    const std::string& o = e->op;
    if (o == "+") return float_result(*e, float_add(x, y));
    if (o == "-") return float_result(*e, float_sub(x, y));
    if (o == "*") return float_result(*e, float_mul(x, y));
    if (o == "/") return float_result(*e, x == 0x40000000 ? float_inv(y) : float_mul(x, float_inv(y)));
    if (o == "==" || o == "!=") {
        bool equal = x == y || (is_zero_word(x) && is_zero_word(y));
        return integer_result(*e, o == "==" ? equal : !equal, e->value_type);
    }
    // The order comparisons follow FBL, which the running program does.
    return e;
}

expression_ptr fold_conversion(expression_ptr e) {
    const expression& a = *e->a;
    switch (e->conversion) {
        case conversion_kind::same_bits:
            if (a.kind != expression_kind::integer_constant || !is_integer(e->value_type)) return e;
            return integer_result(*e, a.value, e->value_type);
        case conversion_kind::to_bool: return integer_result(*e, truth(a), e->value_type);
        case conversion_kind::int_to_float:
        case conversion_kind::unsigned_to_float: {
            uint32_t word;
            if (!integer_to_float_word(a.value, word)) return e;
            return float_result(*e, word);
        }
        case conversion_kind::float_to_int:
        case conversion_kind::float_to_unsigned: {
            int64_t value;
            if (!float_word_to_integer(static_cast<uint32_t>(a.value),
                                       e->conversion == conversion_kind::float_to_unsigned, value))
                return e;
            return integer_result(*e, value, e->value_type);
        }
        case conversion_kind::to_void: return e;
    }
    return e;
}

}  // namespace

int64_t normalised_integer(int64_t value, const type* t) {
    if (!is_integer(t)) return static_cast<uint32_t>(value);
    if (t->rank == integer_rank::boolean) return value != 0;
    if (t->is_unsigned) return static_cast<uint32_t>(value);
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

bool integer_to_float_word(int64_t value, uint32_t& word) {
    int64_t magnitude = value < 0 ? -value : value;
    if (magnitude > (int64_t{1} << 24)) return false;
    if (magnitude == 0) {
        word = 0;
        return true;
    }
    int exponent = 63 - __builtin_clzll(static_cast<uint64_t>(magnitude));
    // 2^24 itself, the one magnitude above 24 bits, is shifted down.
    const int64_t aligned = exponent <= 23 ? magnitude << (23 - exponent) : magnitude >> (exponent - 23);
    uint32_t fraction = static_cast<uint32_t>(aligned & 0x7FFFFF);
    word = (value < 0 ? float_sign : 0) | static_cast<uint32_t>(exponent + 128) << 23 | fraction;
    return true;
}

bool float_word_to_integer(uint32_t word, bool to_unsigned, int64_t& value) {
    int e = static_cast<int>((word >> 23) & 0xFF);
    if (e == 0) {
        value = 0;
        return true;
    }
    // The value is M x 2^(e - 151), M the 24-bit significand.
    int shift = e - 151;
    int64_t m = (word & 0x7FFFFF) | 0x800000;
    if (shift > 7) return false;  // 2^31 or more
    int64_t magnitude = shift >= 0 ? m << shift : (shift <= -24 ? 0 : m >> -shift);
    bool negative = (word & float_sign) != 0;
    if (negative && magnitude != 0 && to_unsigned) return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

expression_ptr fold_constants(expression_ptr e, diagnostics& errors) {
    switch (e->kind) {
        case expression_kind::unary: {
            const expression& a = *e->a;
            if (!a.is_constant()) return e;
            if (e->op == "!") return integer_result(*e, !truth(a), e->value_type);
            if (a.kind == expression_kind::float_constant) {
                if (e->op == "-") return float_result(*e, static_cast<uint32_t>(a.value) ^ float_sign);
                return e;
            }
            if (e->op == "-") return integer_result(*e, 0 - static_cast<uint32_t>(a.value), e->value_type);
            if (e->op == "~") return integer_result(*e, ~static_cast<uint32_t>(a.value), e->value_type);
            return e;
        }
        case expression_kind::binary:
            if (!e->a->is_constant() || !e->b->is_constant()) return e;
            if (e->a->kind == expression_kind::float_constant) return fold_float_binary(std::move(e));
            if (e->a->kind != expression_kind::integer_constant ||
                e->b->kind != expression_kind::integer_constant)
                return e;
            return fold_integer_binary(std::move(e), errors);
        case expression_kind::convert:
            if (!e->a->is_constant()) return e;
            return fold_conversion(std::move(e));
        case expression_kind::logical_and:
        case expression_kind::logical_or: {
            bool is_and = e->kind == expression_kind::logical_and;
            if (!e->a->is_constant()) return e;
            bool left = truth(*e->a);
            if (is_and != left) return integer_result(*e, left, e->value_type);
            if (!e->b->is_constant()) return e;
            return integer_result(*e, truth(*e->b), e->value_type);
        }
        case expression_kind::conditional:
            if (!e->c->is_constant()) return e;
            return std::move(truth(*e->c) ? e->a : e->b);
        default: return e;
    }
}
