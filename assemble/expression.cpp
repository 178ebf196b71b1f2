// A recursive-descent parser that computes as it reads; one function per
// level of precedence. Parentheses and unary operators nest at most
// deepest_nesting deep, so that no expression, however long, runs the
// parser out of stack.
#include "assemble/expression.h"

#include <optional>

#include "assemble/operand_text.h"
#include "assemble/source_line.h"
#include "isa/symbol_map.h"

namespace {

constexpr int deepest_nesting = 256;

// A value on the way: nullopt while a name has no value yet.
using partial = std::optional<int64_t>;

class parser {
public:
    parser(std::string_view text, int64_t dot, const name_lookup& lookup)
        : text_(text), dot_(dot), lookup_(lookup) {}

    evaluation run() {
        skip_blanks();
        partial value = bitwise_or();
        if (!failed_ && at_ < text_.size()) fail(text_[at_] == ')' ? "unbalanced ')'" : unexpected(), at_);
        if (failed_) return {evaluation::failed, 0, error_, error_offset_};
        if (!value) return {evaluation::unknown, 0, {}, 0};
        return {evaluation::known, *value, {}, 0};
    }

private:
    // One level of left-associative binary operators.
    template <typename Next, typename Apply>
    partial binary_level(std::initializer_list<std::string_view> operators, Next next, Apply apply) {
        partial left = (this->*next)();
        for (;;) {
            if (failed_) return std::nullopt;
            std::string_view op = match(operators);
            if (op.empty()) return left;
            size_t at = at_ - op.size();
            partial right = (this->*next)();
            left = left && right && !failed_ ? partial(apply(op, *left, *right, at)) : partial();
        }
    }

    partial bitwise_or() {
        return binary_level({"|"}, &parser::bitwise_xor,
                            [](auto, int64_t a, int64_t b, size_t) { return a | b; });
    }
    partial bitwise_xor() {
        return binary_level({"^"}, &parser::bitwise_and,
                            [](auto, int64_t a, int64_t b, size_t) { return a ^ b; });
    }
    partial bitwise_and() {
        return binary_level({"&"}, &parser::shift, [](auto, int64_t a, int64_t b, size_t) { return a & b; });
    }
    partial shift() {
        return binary_level({"<<", ">>"}, &parser::sum,
                            [this](std::string_view op, int64_t a, int64_t b, size_t at) {
                                return shifted(op == "<<", a, b, at);
                            });
    }
    partial sum() {
        return binary_level(
            {"+", "-"}, &parser::product, [this](std::string_view op, int64_t a, int64_t b, size_t at) {
                int64_t result;
                bool overflow =
                    op == "+" ? __builtin_add_overflow(a, b, &result) : __builtin_sub_overflow(a, b, &result);
                return overflow ? overflowed(at) : partial(result);
            });
    }
    partial product() {
        return binary_level(
            {"*", "/", "%"}, &parser::unary, [this](std::string_view op, int64_t a, int64_t b, size_t at) {
                int64_t result;
                if (op == "*")
                    return __builtin_mul_overflow(a, b, &result) ? overflowed(at) : partial(result);
                if (b == 0) return fail("division by zero", at);
                if (a == INT64_MIN && b == -1) return overflowed(at);
                return partial(op == "/" ? a / b : a % b);
            });
    }

    // One level deeper, or the error at `at` when that is too deep.
    bool deeper(size_t at) {
        if (++depth_ <= deepest_nesting) return true;
        fail("expression nested too deeply (more than " + std::to_string(deepest_nesting) +
                 " parentheses and unary operators)",
             at);
        return false;
    }

    partial unary() {
        skip_blanks();
        if (at_ < text_.size() && (text_[at_] == '-' || text_[at_] == '+' || text_[at_] == '~')) {
            char op = text_[at_];
            size_t at = at_++;
            if (!deeper(at)) return std::nullopt;
            partial operand = unary();
            --depth_;
            if (!operand || failed_) return std::nullopt;
            if (op == '-') return *operand == INT64_MIN ? overflowed(at) : partial(-*operand);
            return op == '~' ? ~*operand : *operand;
        }
        return primary();
    }

    partial primary() {
        skip_blanks();
        if (failed_) return std::nullopt;
        if (at_ == text_.size()) return fail("expected a value", at_);
        const size_t start = at_;
        const char c = text_[at_];
        partial value;
        if (c == '(') {
            if (!deeper(at_)) return std::nullopt;
            ++at_;
            value = bitwise_or();
            --depth_;
            if (failed_) return std::nullopt;
            if (at_ == text_.size() || text_[at_] != ')') return fail("missing ')'", start);
            ++at_;
        } else if (c == '\'') {
            size_t length = character_literal_length(text_.substr(at_));
            if (length == 0) {
                if (at_ + 1 < text_.size() && text_[at_ + 1] == '\\') {
                    size_t after = at_ + 2;
                    if (!parse_escape(text_, after)) return fail(escape_problem(text_, at_ + 2), start + 1);
                }
                return fail("malformed character literal", start);
            }
            value = *parse_character(text_.substr(at_, length));
            at_ += length;
        } else if (c == '.' && (at_ + 1 == text_.size() || !is_name_character(text_[at_ + 1]))) {
            ++at_;
            value = dot_;
        } else if (is_name_character(c)) {
            while (at_ < text_.size() && is_name_character(text_[at_])) ++at_;
            value = word(text_.substr(start, at_ - start), start);
        } else {
            return fail(unexpected(), at_);
        }
        skip_blanks();
        return value;
    }

    // A number or a name.
    partial word(std::string_view word, size_t at) {
        const bool local_reference = word.size() >= 2 && (word.back() == 'b' || word.back() == 'f') &&
                                     word.find_first_not_of("0123456789") == word.size() - 1;
        if (word[0] >= '0' && word[0] <= '9' && !local_reference) {
            bool too_large = false;
            if (auto number = parse_number(word, &too_large)) return *number;
            return fail(too_large ? "number " + std::string(word) + " does not fit 64 bits"
                                  : "malformed number '" + std::string(word) + "'",
                        at);
        }
        if (!local_reference && !is_symbol_name(word))
            return fail("expected a number, got register " + std::string(word), at);
        name_value name = lookup_(word);
        switch (name.state) {
            case name_value::known: return name.value;
            case name_value::unknown: return std::nullopt;
            case name_value::failed: return fail(name.error, at);
        }
        return std::nullopt;
    }

    partial shifted(bool left, int64_t a, int64_t b, size_t at) {
        if (b < 0 || b > 63) return fail("shift by " + std::to_string(b) + " out of range (0 to 63)", at);
        if (!left) return a >> b;
        int64_t result = static_cast<int64_t>(static_cast<uint64_t>(a) << b);
        return result >> b == a ? partial(result) : overflowed(at);
    }

    std::string_view match(std::initializer_list<std::string_view> operators) {
        skip_blanks();
        for (std::string_view op : operators)
            if (text_.substr(at_, op.size()) == op) {
                at_ += op.size();
                return op;
            }
        return {};
    }

    void skip_blanks() {
        while (at_ < text_.size() && is_blank(text_[at_])) ++at_;
    }

    std::string unexpected() const { return "unexpected '" + std::string(1, text_[at_]) + "'"; }

    partial overflowed(size_t at) { return fail("value overflows 64 bits", at); }

    // The first error counts; a name whose error was reported elsewhere
    // fails quietly.
    partial fail(std::string message, size_t at) {
        if (!failed_) {
            failed_ = true;
            error_ = std::move(message);
            error_offset_ = at;
        }
        return std::nullopt;
    }

    std::string_view text_;
    size_t at_ = 0;
    int64_t dot_;
    const name_lookup& lookup_;
    int depth_ = 0;
    bool failed_ = false;
    std::string error_;
    size_t error_offset_ = 0;
};

}  // namespace

evaluation evaluate(std::string_view text, int64_t dot, const name_lookup& lookup) {
    return parser(text, dot, lookup).run();
}
