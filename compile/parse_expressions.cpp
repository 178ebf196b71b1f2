// Expressions by C's precedence: the grammar here, the types and
// conversions in expression_typing.cpp.
#include "compile/literals.h"
#include "compile/parser.h"
#include "isa/float_decimal.h"

// A whole expression, outside any other, is measured: the code generator
// and the checks after the parser walk its tree by recursion.
expression_ptr parser::measured(expression_ptr e) {
    constexpr int depth_limit = 1000;
    if (tree_depth(*e) <= depth_limit) return e;
    error(e->at, "expression nested more than " + std::to_string(depth_limit) + " deep");
    return integer_constant(0, types_.int_type(), e->at);
}

expression_ptr parser::parse_expression() {
    struct level {
        int& n;
        explicit level(int& count) : n(++count) {}
        ~level() { --n; }
    } inside(expression_level_);
    expression_ptr e = assignment_expression();
    while (at(",")) {
        source_position at_comma = here().at;
        ++pos_;
        expression_ptr right = decayed(assignment_expression());
        auto c = node(expression_kind::comma, right->value_type, at_comma);
        c->a = std::move(e);
        c->b = std::move(right);
        e = std::move(c);
    }
    return expression_level_ == 1 ? measured(std::move(e)) : std::move(e);
}

expression_ptr parser::assignment_expression() {
    nesting_guard guard(*this);
    struct level {
        int& n;
        explicit level(int& count) : n(++count) {}
        ~level() { --n; }
    } inside(expression_level_);
    expression_ptr left = conditional_expression();
    static const char* const operators[] = {
        "=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", "&=", "|=", "^="};
    for (const char* op : operators) {
        if (!at(op)) continue;
        source_position at_op = here().at;
        ++pos_;
        expression_ptr right = assignment_expression();
        left = make_assignment(op, std::move(left), std::move(right), at_op);
        break;
    }
    return expression_level_ == 1 ? measured(std::move(left)) : std::move(left);
}

expression_ptr parser::conditional_expression() {
    expression_ptr c = binary_expression(0);
    if (!at("?")) return c;
    source_position at_question = here().at;
    ++pos_;
    expression_ptr a = parse_expression();
    expect(":");
    expression_ptr b = conditional_expression();
    return make_conditional(std::move(c), std::move(a), std::move(b), at_question);
}

namespace {

int binary_precedence(const token& t) {
    if (t.kind != token_kind::punctuator) return 0;
    const std::string& o = t.text;
    if (o == "||") return 1;
    if (o == "&&") return 2;
    if (o == "|") return 3;
    if (o == "^") return 4;
    if (o == "&") return 5;
    if (o == "==" || o == "!=") return 6;
    if (o == "<" || o == ">" || o == "<=" || o == ">=") return 7;
    if (o == "<<" || o == ">>") return 8;
    if (o == "+" || o == "-") return 9;
    if (o == "*" || o == "/" || o == "%") return 10;
    return 0;
}

}  // namespace

expression_ptr parser::binary_expression(int above) {
    expression_ptr left = cast_expression();
    for (;;) {
        int level = binary_precedence(here());
        if (level <= above) return left;
        token op = here();
        ++pos_;
        expression_ptr right = binary_expression(level);
        if (op.text == "&&" || op.text == "||")
            left = make_logical(op.text, std::move(left), std::move(right), op.at);
        else
            left = make_binary(op.text, std::move(left), std::move(right), op.at);
    }
}

expression_ptr parser::cast_expression() {
    nesting_guard guard(*this);
    if (at("(") && starts_type_name(ahead(1))) {
        token open = here();
        ++pos_;
        const type* t = type_name_parsed();
        expect(")");
        if (at("{")) fail_at(open, "compound literals are not supported");
        expression_ptr e = decayed(cast_expression());
        const type* from = e->value_type;
        bool allowed =
            is_void(t) || (is_scalar(t) && is_scalar(from) && !(is_floating(t) && is_pointer(from)) &&
                           !(is_pointer(t) && is_floating(from)));
        if (!allowed) {
            error_at(open, "cannot convert '" + type_name(from) + "' to '" + type_name(t) + "'");
            return e;
        }
        expression_ptr c = converted(std::move(e), types_.unqualified(t));
        if (c->kind != expression_kind::convert && !c->is_constant()) {
            // Even a cast that changes no bit makes a value, no lvalue.
            auto wrap = node(expression_kind::convert, types_.unqualified(t), open.at);
            wrap->conversion = conversion_kind::same_bits;
            wrap->a = std::move(c);
            return wrap;
        }
        c->at = open.at;
        return c;
    }
    return unary_expression();
}

expression_ptr parser::unary_expression() {
    token t = here();
    if (at("++") || at("--")) {
        ++pos_;
        nesting_guard guard(*this);
        return make_increment(true, t.text == "++", unary_expression(), t.at);
    }
    if (at("&")) {
        ++pos_;
        return make_address(cast_expression(), t.at);
    }
    if (at("*")) {
        ++pos_;
        return make_dereference(cast_expression(), t.at);
    }
    if (at("+") || at("-") || at("~") || at("!")) {
        ++pos_;
        return make_unary(t, cast_expression());
    }
    if (at_name("sizeof")) {
        ++pos_;
        return sizeof_expression(t);
    }
    return postfix_expression();
}

expression_ptr parser::sizeof_expression(const token& word) {
    const type* t;
    if (at("(") && starts_type_name(ahead(1))) {
        ++pos_;
        t = type_name_parsed();
        expect(")");
    } else {
        // The operand is not evaluated: only its type counts.
        t = unary_expression()->value_type;
    }
    if (is_function(t))
        error_at(word, "sizeof of a function");
    else if (!is_complete(t))
        error_at(word, "sizeof of the incomplete type '" + type_name(t) + "'");
    return integer_constant(is_complete(t) ? size_of(t) : 1, types_.unsigned_type(), word.at);
}

expression_ptr parser::postfix_expression() {
    expression_ptr e = primary_expression();
    for (;;) {
        token t = here();
        if (accept("[")) {
            expression_ptr index = parse_expression();
            expect("]");
            e = make_index(std::move(e), std::move(index), t.at);
        } else if (at("(")) {
            e = call(std::move(e), t);
        } else if (accept(".") || accept("->")) {
            token name = here();
            std::string member = expect_identifier();
            e = make_member(std::move(e), member, t.text == "->", name.at);
        } else if (accept("++") || accept("--")) {
            e = make_increment(false, t.text == "++", std::move(e), t.at);
        } else {
            return e;
        }
    }
}

expression_ptr parser::primary_expression() {
    token t = here();
    switch (t.kind) {
        case token_kind::number: ++pos_; return number(t);
        case token_kind::character: ++pos_; return character_constant(t);
        case token_kind::string: return string_literal();
        case token_kind::end: fail("expected an expression at the end of the input");
        case token_kind::other: fail("stray '" + t.text + "' in the program");
        case token_kind::punctuator:
            if (accept("(")) {
                expression_ptr e = parse_expression();
                expect(")");
                return e;
            }
            fail("expected an expression before '" + t.text + "'");
        case token_kind::identifier: break;
    }
    if (is_keyword(t.text)) fail("expected an expression before '" + t.text + "'");
    ++pos_;
    if (t.text.rfind("__builtin_", 0) == 0 && at("(")) return builtin_call(t.text, t);
    symbol* s = find_name(t.text);
    if (!s) {
        if (at("(")) {
            static const std::map<std::string, std::string> headers = {
                {"printf", "stdio.h"},  {"puts", "stdio.h"},    {"putchar", "stdio.h"},
                {"getchar", "stdio.h"}, {"malloc", "stdlib.h"}, {"free", "stdlib.h"},
                {"exit", "stdlib.h"},   {"abs", "stdlib.h"},    {"memcpy", "string.h"},
                {"memset", "string.h"}, {"strlen", "string.h"}, {"strcmp", "string.h"},
                {"sqrtf", "math.h"},    {"sinf", "math.h"},     {"cosf", "math.h"},
                {"atanf", "math.h"},    {"fabsf", "math.h"},
            };
            auto h = headers.find(t.text);
            fail_at(t, "function '" + t.text + "' is not declared" +
                           (h == headers.end() ? "" : " (it is in <" + h->second + ">)"));
        }
        fail_at(t, "'" + t.text + "' is not declared");
    }
    if (s->kind == storage_kind::typedef_name) fail_at(t, "'" + t.text + "' is a type, not a value");
    if (s->kind == storage_kind::enum_constant) return integer_constant(s->value, types_.int_type(), t.at);
    s->referenced = true;
    auto v = node(expression_kind::variable, s->object_type, t.at);
    v->target = s;
    return v;
}

expression_ptr parser::builtin_call(const std::string& name, const token& at_name_token) {
    expect("(");
    if (name == "__builtin_va_start") {
        expect(")");
        if (!function_ || !function_->function->object_type->variadic)
            fail_at(at_name_token, "va_start outside a function with '...' parameters");
        function_->uses_va_start = true;
        auto b = node(expression_kind::builtin, types_.pointer_to(types_.char_type()), at_name_token.at);
        b->op = "va_start";
        return b;
    }
    if (name == "__builtin_offsetof") {
        const type* t = type_name_parsed();
        expect(",");
        if (!is_record(t) || !is_complete(t))
            fail_at(at_name_token, "offsetof needs a complete struct or union");
        int64_t offset = 0;
        for (bool first = true;; first = false) {
            if (!first && !accept(".")) break;
            token member = here();
            std::string name_text = expect_identifier();
            const record_member* m = is_record(t) ? t->record->find(name_text) : nullptr;
            if (!m) fail_at(member, "'" + type_name(t) + "' has no member '" + name_text + "'");
            offset += m->offset;
            t = m->member_type;
        }
        expect(")");
        return integer_constant(offset, types_.unsigned_type(), at_name_token.at);
    }
    if (name == "__builtin_stack_pointer") {
        expect(")");
        auto b = node(expression_kind::builtin, types_.pointer_to(types_.char_type()), at_name_token.at);
        b->op = "stack_pointer";
        return b;
    }
    fail_at(at_name_token, "unknown built-in function '" + name + "'");
}

expression_ptr parser::call(expression_ptr callee, const token& open) {
    expect("(");
    std::vector<expression_ptr> arguments;
    std::vector<token> starts;
    if (!at(")")) {
        for (;;) {
            starts.push_back(here());
            arguments.push_back(assignment_expression());
            if (accept(")")) break;
            expect(",");
        }
    } else {
        ++pos_;
    }
    std::string name =
        callee->kind == expression_kind::variable ? "'" + callee->target->name + "'" : "the function";
    expression_ptr f = decayed(std::move(callee));
    if (!is_pointer(f->value_type) || !is_function(f->value_type->target)) {
        error_at(open, "called object of type '" + type_name(f->value_type) + "' is not a function");
        return integer_constant(0, types_.int_type(), open.at);
    }
    const type* ft = f->value_type->target;
    size_t named = ft->parameters.size();
    if (ft->prototyped && (arguments.size() < named || (arguments.size() > named && !ft->variadic))) {
        error_at(open, name + " takes " + (ft->variadic ? "at least " : "") + std::to_string(named) +
                           " argument" + (named == 1 ? "" : "s") + ", given " +
                           std::to_string(arguments.size()));
    }
    auto c = node(expression_kind::call, ft->target, open.at);
    for (size_t i = 0; i < arguments.size(); ++i) {
        expression_ptr a = std::move(arguments[i]);
        if (ft->prototyped && i < named) {
            const type* p = ft->parameters[i];
            if (is_record(p)) {
                a = decayed(std::move(a));
                if (!is_record(a->value_type) || a->value_type->record != p->record)
                    error_at(starts[i], "argument " + std::to_string(i + 1) + " of " + name + " is '" +
                                            type_name(a->value_type) + "', not '" + type_name(p) + "'");
            } else {
                a = assigned(std::move(a), p, "argument " + std::to_string(i + 1) + " of " + name);
            }
        } else {
            a = decayed(std::move(a));
            if (is_record(a->value_type) && ft->variadic)
                error_at(starts[i], "a struct or union cannot be a variable argument");
            else if (is_void(a->value_type))
                error_at(starts[i], "a void value cannot be an argument");
            else if (!is_record(a->value_type))
                a = promoted(std::move(a));
        }
        c->arguments.push_back(std::move(a));
    }
    c->a = std::move(f);
    return c;
}

expression_ptr parser::number(const token& t) {
    if (is_floating_literal(t.text)) {
        std::string text = t.text;
        if (!text.empty() &&
            (text.back() == 'f' || text.back() == 'F' || text.back() == 'l' || text.back() == 'L'))
            text.pop_back();
        if (text.size() > 1 && (text[1] == 'x' || text[1] == 'X'))
            fail_at(t, "hexadecimal floating constants are not supported");
        float_conversion w = float_word_from_decimal(text);
        if (!w.error.empty()) {
            error_at(t, "floating constant '" + t.text + "': " + w.error);
            return float_constant(0, t.at);
        }
        return float_constant(w.word, t.at);
    }
    integer_literal n = integer_literal_value(t.text);
    if (!n.error.empty()) {
        error_at(t, n.error);
        return integer_constant(0, types_.int_type(), t.at);
    }
    if (n.value > 0xFFFFFFFFu) {
        error_at(t, "integer constant '" + t.text + "' does not fit 32 bits");
        return integer_constant(0, types_.int_type(), t.at);
    }
    // The first type that holds it: int, then (for octal and hexadecimal, or
    // with a u) unsigned int; long and unsigned long alike.
    bool fits_signed = n.value <= 0x7FFFFFFF;
    bool is_unsigned = n.is_unsigned || !fits_signed;
    integer_rank rank = n.is_long ? integer_rank::long_int : integer_rank::plain_int;
    if (!fits_signed && !n.is_unsigned && n.decimal) rank = integer_rank::long_int;
    return integer_constant(static_cast<int64_t>(n.value), types_.integer(rank, is_unsigned), t.at);
}

expression_ptr parser::character_constant(const token& t) {
    character_values c = quoted_values(t.text);
    if (!c.error.empty()) {
        source_position at = t.at;
        if (!t.macro) at.column += static_cast<int>(c.error_offset);
        error(at, c.error);
        return integer_constant(0, types_.int_type(), t.at);
    }
    if (c.values.size() != 1) {
        error_at(t,
                 c.values.empty() ? "empty character constant" : "a character constant holds one character");
        return integer_constant(0, types_.int_type(), t.at);
    }
    return integer_constant(static_cast<int32_t>(c.values[0]), types_.int_type(), t.at);
}

expression_ptr parser::string_literal() {
    // Adjacent strings are one.
    token first = here();
    std::vector<uint32_t> values;
    while (here().kind == token_kind::string) {
        const token& t = here();
        character_values c = quoted_values(t.text);
        if (!c.error.empty()) {
            source_position at = t.at;
            if (!t.macro) at.column += static_cast<int>(c.error_offset);
            error(at, c.error);
        }
        values.insert(values.end(), c.values.begin(), c.values.end());
        ++pos_;
    }
    values.push_back(0);
    symbol s;
    s.name = "__string" + std::to_string(string_count_++);
    s.kind = storage_kind::object;
    s.link = linkage::internal;
    s.object_type = types_.array_of(types_.char_type(), static_cast<int64_t>(values.size()));
    s.at = first.at;
    s.unit = unit_.unit;
    s.defined = s.initialised = true;
    for (size_t i = 0; i < values.size(); ++i)
        s.initial.push_back({static_cast<int64_t>(i), integer_constant(static_cast<int32_t>(values[i]),
                                                                       types_.char_type(), first.at)});
    symbol* made = symbols_.add(std::move(s));
    unit_.string_literals.push_back(made);
    auto e = node(expression_kind::string_literal, made->object_type, first.at);
    e->target = made;
    return e;
}
