// #if expressions: C's operators over 64-bit integers, by precedence
// climbing.
#include "compile/preprocessor_expression.h"

#include <map>
#include <string>

#include "compile/literals.h"

namespace {

struct failure {};

class evaluator {
public:
    evaluator(const std::vector<token>& tokens, diagnostics& errors) : tokens_(tokens), errors_(errors) {}

    preprocessor_value run() {
        try {
            preprocessor_value v = conditional(true);
            if (index_ < tokens_.size())
                fail(tokens_[index_], "unexpected '" + tokens_[index_].text + "' in #if");
            return v;
        } catch (const failure&) {
            return {};
        }
    }

private:
    using value = preprocessor_value;

    [[noreturn]] void fail(const token& at, const std::string& message) {
        errors_.error(at.at, message, at.macro_name());
        throw failure{};
    }
    const token& here() const { return index_ < tokens_.size() ? tokens_[index_] : tokens_.back(); }
    bool at(const char* p) const { return index_ < tokens_.size() && tokens_[index_].is(p); }

    // Evaluation stops having effects (division by zero is no error) where
    // `live` is false: the unevaluated side of && || ?:.
    value conditional(bool live) {
        value c = binary(0, live);
        if (!at("?")) return c;
        ++index_;
        value a = conditional(live && c.value != 0);
        if (!at(":")) fail(here(), "expected ':' in #if");
        ++index_;
        value b = conditional(live && c.value == 0);
        bool u = a.is_unsigned || b.is_unsigned;
        return {c.value ? a.value : b.value, u};
    }

    static int precedence(const std::string& op) {
        static const std::map<std::string, int> levels = {
            {"||", 1}, {"&&", 2}, {"|", 3},  {"^", 4},  {"&", 5}, {"==", 6}, {"!=", 6}, {"<", 7},  {">", 7},
            {"<=", 7}, {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9}, {"-", 9},  {"*", 10}, {"/", 10}, {"%", 10},
        };
        auto it = levels.find(op);
        return it == levels.end() ? 0 : it->second;
    }

    value binary(int above, bool live) {
        value left = unary(live);
        for (;;) {
            if (index_ >= tokens_.size() || tokens_[index_].kind != token_kind::punctuator) return left;
            const token& op = tokens_[index_];
            int level = precedence(op.text);
            if (level <= above) return left;
            ++index_;
            bool right_live =
                live && !(op.text == "&&" && left.value == 0) && !(op.text == "||" && left.value != 0);
            value right = binary(level, right_live);
            left = apply(op, left, right, live && right_live);
        }
    }

    value apply(const token& op, value a, value b, bool live) {
        const std::string& o = op.text;
        if (o == "&&") return {a.value && b.value, false};
        if (o == "||") return {a.value || b.value, false};
        bool u = a.is_unsigned || b.is_unsigned;
        uint64_t x = static_cast<uint64_t>(a.value), y = static_cast<uint64_t>(b.value);
        if (o == "<<" || o == ">>") {
            u = a.is_unsigned;
            if (b.value < 0 || b.value > 63) {
                if (live) fail(op, "shift by " + std::to_string(b.value) + " in #if (0 to 63)");
                return {0, u};
            }
            if (o == "<<") return {static_cast<int64_t>(x << b.value), u};
            return {u ? static_cast<int64_t>(x >> b.value) : a.value >> b.value, u};
        }
        if (o == "/" || o == "%") {
            if (b.value == 0) {
                if (live) fail(op, "division by zero in #if");
                return {0, u};
            }
            if (u) return {static_cast<int64_t>(o == "/" ? x / y : x % y), true};
            if (a.value == INT64_MIN && b.value == -1) return {o == "/" ? INT64_MIN : 0, false};
            return {o == "/" ? a.value / b.value : a.value % b.value, false};
        }
        if (o == "*") return {static_cast<int64_t>(x * y), u};
        if (o == "+") return {static_cast<int64_t>(x + y), u};
        if (o == "-") return {static_cast<int64_t>(x - y), u};
        if (o == "&") return {static_cast<int64_t>(x & y), u};
        if (o == "|") return {static_cast<int64_t>(x | y), u};
        if (o == "^") return {static_cast<int64_t>(x ^ y), u};
        if (o == "==") return {x == y, false};
        if (o == "!=") return {x != y, false};
        bool less = u ? x < y : a.value < b.value;
        bool greater = u ? x > y : a.value > b.value;
        if (o == "<") return {less, false};
        if (o == ">") return {greater, false};
        if (o == "<=") return {!greater, false};
        return {!less, false};  // >=
    }

    value unary(bool live) {
        struct nesting {
            int& depth;
            explicit nesting(int& d) : depth(++d) {}
            ~nesting() { --depth; }
        } guard(depth_);
        if (depth_ > 256) fail(here(), "#if expression nested too deeply");
        if (index_ >= tokens_.size()) fail(tokens_.back(), "expected a value at the end of the #if");
        const token& t = tokens_[index_++];
        if (t.is("+")) return unary(live);
        if (t.is("-")) {
            value v = unary(live);
            return {static_cast<int64_t>(0 - static_cast<uint64_t>(v.value)), v.is_unsigned};
        }
        if (t.is("~")) {
            value v = unary(live);
            return {~v.value, v.is_unsigned};
        }
        if (t.is("!")) return {unary(live).value == 0, false};
        if (t.is("(")) {
            value v = conditional(live);
            if (!at(")")) fail(here(), "expected ')' in #if");
            ++index_;
            return v;
        }
        if (t.kind == token_kind::identifier) return {0, false};
        if (t.kind == token_kind::number) {
            if (is_floating_literal(t.text)) fail(t, "floating constant in #if");
            integer_literal n = integer_literal_value(t.text);
            if (!n.error.empty()) fail(t, n.error);
            return {static_cast<int64_t>(n.value), n.is_unsigned || n.value > INT64_MAX};
        }
        if (t.kind == token_kind::character) {
            character_values c = quoted_values(t.text);
            if (!c.error.empty()) fail(t, c.error);
            if (c.values.size() != 1) fail(t, "a character constant holds one character");
            return {static_cast<int32_t>(c.values[0]), false};
        }
        fail(t, "unexpected '" + t.text + "' in #if");
    }

    const std::vector<token>& tokens_;
    diagnostics& errors_;
    size_t index_ = 0;
    int depth_ = 0;
};

}  // namespace

preprocessor_value evaluate_condition(const std::vector<token>& tokens, diagnostics& errors) {
    if (tokens.empty()) return {};
    return evaluator(tokens, errors).run();
}
