// The console's expressions: read by precedence climbing into a postfix
// program, which a loop with a stack of its own evaluates.
#include "simulate/debugger/expression.h"

#include <charconv>

#include "isa/abi.h"
#include "isa/symbol_map.h"
#include "simulate/machine.h"

namespace {

using step_code = expression::op;

struct binary_operator {
    std::string_view text;
    int precedence;  // the higher, the tighter
    step_code code;
};

// Longer spellings first, so that "<=" is not read as "<".
// clang-format off
constexpr binary_operator binary_operators[] = {
    {"||", 1, step_code::or_jump},     {"&&", 2, step_code::and_jump},
    {"==", 6, step_code::equal},       {"!=", 6, step_code::not_equal},
    {"<=", 7, step_code::less_equal},  {">=", 7, step_code::greater_equal},
    {"<<", 8, step_code::shift_left},  {">>", 8, step_code::shift_right},
    {"|", 3, step_code::bit_or},       {"^", 4, step_code::bit_xor},       {"&", 5, step_code::bit_and},
    {"<", 7, step_code::less},         {">", 7, step_code::greater},
    {"+", 9, step_code::add},          {"-", 9, step_code::subtract},
    {"*", 10, step_code::multiply},    {"/", 10, step_code::divide},       {"%", 10, step_code::remainder},
};
// clang-format on

constexpr int deepest_nesting = 64;

bool name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
bool name_part(char c) { return is_name_character(c); }

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The escapes of a character: \n \t \r \0 \\ \' and \xNN.
std::optional<uint32_t> character(std::string_view text) {
    if (text.size() < 3 || text.front() != '\'' || text.back() != '\'') return std::nullopt;
    const std::string_view inside = text.substr(1, text.size() - 2);
    if (inside.size() == 1 && inside[0] != '\\' && inside[0] != '\'')
        return static_cast<unsigned char>(inside[0]);
    if (inside.size() == 2 && inside[0] == '\\') {
        switch (inside[1]) {
            case 'n': return '\n';
            case 't': return '\t';
            case 'r': return '\r';
            case '0': return 0;
            case '\\': return '\\';
            case '\'': return '\'';
        }
    }
    uint32_t value = 0;
    if (inside.size() == 4 && inside.substr(0, 2) == "\\x") {
        auto [end, error] = std::from_chars(inside.data() + 2, inside.data() + 4, value, 16);
        if (error == std::errc() && end == inside.data() + 4) return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<uint32_t> read_number(std::string_view text, bool* too_big) {
    if (too_big) *too_big = false;
    if (!text.empty() && text.front() == '\'') return character(text);
    int base = 10;
    std::string_view digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    uint64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || end != digits.data() + digits.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range || value > UINT32_MAX) {
        if (too_big) *too_big = true;
        return std::nullopt;
    }
    if (error != std::errc()) return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::optional<unsigned> register_named(std::string_view name) {
    if (!name.empty() && name.front() == '$') name.remove_prefix(1);
    if (name == "pc" || name == "PC") return pc_register;
    if (name.size() >= 2 && (name[0] == 'r' || name[0] == 'R') && name[1] >= '0' && name[1] <= '9' &&
        (name.size() == 2 || name[1] != '0')) {
        unsigned r = 0;
        auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), r);
        if (error == std::errc() && end == name.data() + name.size() && r < register_count) return r;
        return std::nullopt;
    }
    return abi_register(name);
}

std::string register_name(unsigned r) { return r == pc_register ? "pc" : "r" + std::to_string(r); }

// Reads one expression: tokens from the text, and the postfix program.
class expression_reader {
public:
    expression_reader(std::string_view text, const name_resolver& names) : text_(text), names_(names) {}

    expression_reading read() {
        expression_reading reading;
        skip_blanks();
        if (at_ == text_.size()) return {std::nullopt, "an empty expression"};
        binary(1);
        if (error_.empty() && at_ != text_.size()) fail_at("unexpected " + quoted(text_.substr(at_, 1)));
        if (!error_.empty()) return {std::nullopt, error_};
        result_.text_ = std::string(text_);
        result_.shape_ = shape_;
        reading.expr = std::move(result_);
        return reading;
    }

private:
    void skip_blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }
    // An error about `part` of the text: the whole text is named too, unless
    // the part is all of it.
    void fail_at(const std::string& message, std::string_view part = {}) {
        std::string_view whole = text_;
        while (!whole.empty() && (whole.front() == ' ' || whole.front() == '\t')) whole.remove_prefix(1);
        while (!whole.empty() && (whole.back() == ' ' || whole.back() == '\t')) whole.remove_suffix(1);
        if (error_.empty()) error_ = part == whole ? message : message + " in " + quoted(text_);
    }
    void emit(step_code code, uint32_t value = 0) { result_.program_.push_back({code, value}); }

    const binary_operator* binary_at() {
        skip_blanks();
        for (const binary_operator& b : binary_operators)
            if (text_.substr(at_, b.text.size()) == b.text) return &b;
        return nullptr;
    }

    // Operators of at least `precedence`, left to right.
    void binary(int precedence) {
        unary();
        for (const binary_operator* b; error_.empty() && (b = binary_at()) && b->precedence >= precedence;) {
            at_ += b->text.size();
            const bool logical = b->code == step_code::and_jump || b->code == step_code::or_jump;
            const size_t jump = result_.program_.size();
            if (logical) emit(b->code);
            binary(b->precedence + 1);
            shape_ = expression::shape::other;
            if (logical) {
                emit(step_code::truth);
                result_.program_[jump].value = static_cast<uint32_t>(result_.program_.size());
            } else {
                emit(b->code);
            }
        }
    }

    void unary() {
        skip_blanks();
        if (++depth_ > deepest_nesting) {
            fail_at("nested more than " + std::to_string(deepest_nesting) + " deep");
            return;
        }
        const char c = at_ < text_.size() ? text_[at_] : '\0';
        const step_code code = c == '-'   ? step_code::negate
                               : c == '~' ? step_code::complement
                               : c == '!' ? step_code::logical_not
                                          : step_code::load;
        if (c == '-' || c == '~' || c == '!' || c == '*' || c == '+') {
            ++at_;
            unary();
            if (c == '*') {
                result_.reads_machine_ = true;
                shape_ = expression::shape::memory_word;
            } else {
                shape_ = expression::shape::other;
            }
            if (c != '+') emit(code);
        } else {
            primary();
        }
        --depth_;
    }

    void primary() {
        skip_blanks();
        if (at_ == text_.size()) {
            fail_at("a value missing");
            return;
        }
        const char c = text_[at_];
        if (c == '(') {
            ++at_;
            binary(1);
            skip_blanks();
            if (at_ == text_.size() || text_[at_] != ')') {
                fail_at("')' missing");
                return;
            }
            ++at_;
            shape_ = expression::shape::other;
            return;
        }
        const size_t start = at_;
        if (c == '\'') {
            // A character: up to the closing quote, an escaped one skipped.
            ++at_;
            while (at_ < text_.size() && text_[at_] != '\'') at_ += text_[at_] == '\\' ? 2 : 1;
            at_ = std::min(at_ + 1, text_.size());
        } else if ((c >= '0' && c <= '9') || name_start(c)) {
            ++at_;
            while (at_ < text_.size() && name_part(text_[at_])) ++at_;
        } else {
            fail_at("unexpected " + quoted(text_.substr(at_, 1)));
            return;
        }
        const std::string_view token = text_.substr(start, at_ - start);
        if (c == '\'' || (c >= '0' && c <= '9')) {
            bool too_big = false;
            std::optional<uint32_t> value = read_number(token, &too_big);
            if (!value) {
                fail_at(quoted(token) + (too_big ? " does not fit in 32 bits" : " is not a number"), token);
                return;
            }
            emit(step_code::number, *value);
            shape_ = expression::shape::number;
            return;
        }
        if (std::optional<unsigned> r = register_named(token)) {
            emit(*r == pc_register ? step_code::program_counter : step_code::reg, *r);
            result_.reads_machine_ = true;
            shape_ = expression::shape::a_register;
            return;
        }
        const bool register_spelling = token.size() >= 2 && (c == 'r' || c == 'R') &&
                                       token.find_first_not_of("0123456789", 1) == std::string_view::npos;
        if (c == '$' || register_spelling) {
            fail_at(quoted(token) + " is not a register (r0 to r63)", token);
            return;
        }
        name_value found = names_ ? names_(token) : name_value{std::nullopt, false, ""};
        if (!found.value) {
            if (error_.empty()) error_ = found.error.empty() ? "no label " + quoted(token) : found.error;
            return;
        }
        emit(step_code::number, static_cast<uint32_t>(*found.value));
        shape_ = found.constant ? expression::shape::constant : expression::shape::label;
    }

    std::string_view text_;
    const name_resolver& names_;
    size_t at_ = 0;
    int depth_ = 0;
    std::string error_;
    expression result_;
    expression::shape shape_ = expression::shape::other;
};

expression_reading read_expression(std::string_view text, const name_resolver& names) {
    return expression_reader(text, names).read();
}

std::optional<uint32_t> expression::evaluate(std::string& error) const { return run(program_.size(), error); }

std::optional<uint32_t> expression::word_address(std::string& error) const {
    return run(program_.size() - 1, error);  // all but the final load
}

std::optional<uint32_t> expression::run(size_t steps, std::string& error) const {
    std::vector<uint32_t> stack;
    stack.reserve(16);
    auto signed_of = [](uint32_t v) { return static_cast<int32_t>(v); };
    for (size_t i = 0; i < steps; ++i) {
        const step& s = program_[i];
        switch (s.code) {
            case op::number: stack.push_back(s.value); continue;
            case op::reg: stack.push_back(reg[s.value]); continue;
            case op::program_counter: stack.push_back(static_cast<uint32_t>(pc)); continue;
            case op::and_jump:
            case op::or_jump: {
                const bool decided = (stack.back() != 0) == (s.code == op::or_jump);
                if (decided) {
                    stack.back() = s.code == op::or_jump ? 1 : 0;
                    i = s.value - 1;
                } else {
                    stack.pop_back();
                }
                continue;
            }
            default: break;
        }
        uint32_t& top = stack.back();
        switch (s.code) {
            case op::load:
                if (top >= memory_words) {
                    error = "the word at " + std::to_string(top) + " of " + quoted(text_) +
                            " lies outside the memory (0 to " + std::to_string(memory_words - 1) + ")";
                    return std::nullopt;
                }
                top = mem[top];
                continue;
            case op::negate: top = 0u - top; continue;
            case op::complement: top = ~top; continue;
            case op::logical_not: top = top == 0; continue;
            case op::truth: top = top != 0; continue;
            default: break;
        }
        const uint32_t b = stack.back();
        stack.pop_back();
        uint32_t& a = stack.back();
        switch (s.code) {
            case op::multiply: a *= b; break;
            case op::divide:
            case op::remainder:
                if (b == 0) {
                    error = "a division by zero in " + quoted(text_);
                    return std::nullopt;
                }
                // INT32_MIN / -1 wraps, as every other result does.
                if (signed_of(a) == INT32_MIN && signed_of(b) == -1)
                    a = s.code == op::divide ? a : 0;
                else
                    a = static_cast<uint32_t>(s.code == op::divide ? signed_of(a) / signed_of(b)
                                                                   : signed_of(a) % signed_of(b));
                break;
            case op::add: a += b; break;
            case op::subtract: a -= b; break;
            case op::shift_left: a = b >= 32 ? 0 : a << b; break;
            case op::shift_right: a = static_cast<uint32_t>(signed_of(a) >> (b >= 32 ? 31 : b)); break;
            case op::less: a = signed_of(a) < signed_of(b); break;
            case op::less_equal: a = signed_of(a) <= signed_of(b); break;
            case op::greater: a = signed_of(a) > signed_of(b); break;
            case op::greater_equal: a = signed_of(a) >= signed_of(b); break;
            case op::equal: a = a == b; break;
            case op::not_equal: a = a != b; break;
            case op::bit_and: a &= b; break;
            case op::bit_xor: a ^= b; break;
            case op::bit_or: a |= b; break;
            default: break;
        }
    }
    return stack.back();
}
