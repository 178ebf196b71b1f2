// The types of expressions: C's conversions made explicit as convert nodes,
// the checks of each operator, and constant folding as the nodes are made.
#include "compile/constant_folding.h"
#include "compile/parser.h"

expression_ptr parser::node(expression_kind kind, const type* t, source_position at) {
    auto e = std::make_unique<expression>();
    e->kind = kind;
    e->value_type = t;
    e->at = at;
    return e;
}

expression_ptr parser::integer_constant(int64_t value, const type* t, source_position at) {
    auto e = node(expression_kind::integer_constant, t, at);
    e->value = normalised_integer(value, t);
    return e;
}

expression_ptr parser::float_constant(uint32_t word, source_position at) {
    auto e = node(expression_kind::float_constant, types_.float_type(), at);
    e->value = word;
    return e;
}

bool parser::is_lvalue(const expression& e) const {
    switch (e.kind) {
        case expression_kind::variable:
            return e.target->kind != storage_kind::function && e.target->kind != storage_kind::enum_constant;
        case expression_kind::dereference:
        case expression_kind::string_literal: return true;
        case expression_kind::member: return is_lvalue(*e.a);
        default: return false;
    }
}

void parser::require_modifiable(const expression& e, const std::string& what) {
    if (!is_lvalue(e)) {
        error(e.at, what + " needs a variable or other lvalue");
        return;
    }
    if (is_array(e.value_type))
        error(e.at, what + " of an array");
    else if (e.value_type->is_const)
        error(e.at, what + " of a read-only value ('" + type_name(e.value_type) + "')");
    else if (e.kind == expression_kind::string_literal)
        error(e.at, what + " of a string literal");
}

bool parser::is_null_pointer_constant(const expression& e) const {
    if (e.kind == expression_kind::integer_constant) return e.value == 0;
    // (void *)0
    return e.kind == expression_kind::convert && is_pointer(e.value_type) && is_void(e.value_type->target) &&
           e.a->kind == expression_kind::integer_constant && e.a->value == 0;
}

expression_ptr parser::decayed(expression_ptr e) {
    if (is_array(e->value_type)) {
        if (e->kind == expression_kind::variable) e->target->address_taken = true;
        auto a = node(expression_kind::address_of, types_.pointer_to(e->value_type->target), e->at);
        a->a = std::move(e);
        return a;
    }
    if (is_function(e->value_type)) {
        auto a = node(expression_kind::address_of, types_.pointer_to(e->value_type), e->at);
        a->a = std::move(e);
        return a;
    }
    if (is_lvalue(*e) && !is_complete(e->value_type) && !is_void(e->value_type))
        error(e->at, "value of the incomplete type '" + type_name(e->value_type) + "'");
    return e;
}

expression_ptr parser::converted(expression_ptr e, const type* to) {
    const type* from = e->value_type;
    if (same_type(types_.unqualified(from), types_.unqualified(to))) return e;
    conversion_kind k = conversion_kind::same_bits;
    if (is_void(to)) {
        k = conversion_kind::to_void;
    } else if (is_integer(to) && to->rank == integer_rank::boolean) {
        k = conversion_kind::to_bool;
    } else if (is_floating(to) && is_integer(from)) {
        k = from->is_unsigned ? conversion_kind::unsigned_to_float : conversion_kind::int_to_float;
    } else if (is_integer(to) && is_floating(from)) {
        k = to->is_unsigned ? conversion_kind::float_to_unsigned : conversion_kind::float_to_int;
    } else if (is_record(to) || is_record(from)) {
        return e;
    }
    auto c = node(expression_kind::convert, types_.unqualified(to), e->at);
    c->conversion = k;
    c->a = std::move(e);
    return folded(std::move(c));
}

expression_ptr parser::assigned(expression_ptr e, const type* to, const std::string& what) {
    e = decayed(std::move(e));
    const type* from = e->value_type;
    auto refuse = [&]() {
        error(e->at, "'" + type_name(from) + "' cannot be converted to '" + type_name(to) + "' in " + what);
        return integer_constant(0, is_scalar(to) ? types_.unqualified(to) : types_.int_type(), e->at);
    };
    if (is_record(to)) {
        if (!is_record(from) || from->record != to->record) return refuse();
        return e;
    }
    if (is_arithmetic(to) && is_arithmetic(from)) return converted(std::move(e), to);
    if (is_integer(to) && to->rank == integer_rank::boolean && is_pointer(from))
        return converted(std::move(e), to);
    if (is_pointer(to)) {
        if (is_null_pointer_constant(*e)) return converted(std::move(e), to);
        if (!is_pointer(from)) return refuse();
        const type* a = to->target;
        const type* b = from->target;
        bool either_void = is_void(a) || is_void(b);
        if (!either_void && !compatible(types_.unqualified(a), types_.unqualified(b))) {
            error(e->at, "incompatible pointer types in " + what + ": '" + type_name(from) + "' is not '" +
                             type_name(to) + "'");
            return converted(std::move(e), to);
        }
        if ((b->is_const && !a->is_const) || (b->is_volatile && !a->is_volatile))
            warning(e->at, what + " discards the qualifiers of '" + type_name(from) + "'");
        return converted(std::move(e), to);
    }
    return refuse();
}

expression_ptr parser::promoted(expression_ptr e) {
    const type* t = e->value_type;
    if (!is_integer(t)) return e;
    if (t->rank >= integer_rank::plain_int && !t->is_enum && !t->is_const && !t->is_volatile) return e;
    // Every integer is one word, so an unsigned char or short becomes unsigned int.
    bool is_unsigned = t->is_unsigned && t->rank != integer_rank::boolean;
    integer_rank rank = t->rank >= integer_rank::plain_int ? t->rank : integer_rank::plain_int;
    return converted(std::move(e), types_.integer(rank, is_unsigned));
}

const type* parser::common_type(const type* a, const type* b) {
    if (is_floating(a) || is_floating(b)) return types_.float_type();
    auto rank_of = [](const type* t) {
        return t->rank >= integer_rank::plain_int ? t->rank : integer_rank::plain_int;
    };
    integer_rank rank = std::max(rank_of(a), rank_of(b));
    bool is_unsigned = (a->is_unsigned && a->rank != integer_rank::boolean) ||
                       (b->is_unsigned && b->rank != integer_rank::boolean);
    return types_.integer(rank, is_unsigned);
}

expression_ptr parser::truth_value(expression_ptr e, const std::string& what) {
    e = decayed(std::move(e));
    if (!is_scalar(e->value_type)) {
        error(e->at, what + " is '" + type_name(e->value_type) + "': a number or pointer is needed");
        return integer_constant(0, types_.int_type(), e->at);
    }
    return e;
}

expression_ptr parser::make_unary(const token& op, expression_ptr a) {
    a = decayed(std::move(a));
    const type* t = a->value_type;
    const std::string& o = op.text;
    if (o == "!") {
        a = truth_value(std::move(a), "the operand of '!'");
        auto n = node(expression_kind::unary, types_.int_type(), op.at);
        n->op = o;
        n->a = std::move(a);
        return folded(std::move(n));
    }
    bool allowed = o == "~" ? is_integer(t) : is_arithmetic(t);
    if (!allowed) {
        error_at(op, "invalid operand to unary '" + o + "' ('" + type_name(t) + "')");
        return integer_constant(0, types_.int_type(), op.at);
    }
    a = promoted(std::move(a));
    if (o == "+") return a;
    auto n = node(expression_kind::unary, a->value_type, op.at);
    n->op = o;
    n->a = std::move(a);
    return folded(std::move(n));
}

expression_ptr parser::scaled(expression_ptr index, const type* pointer, source_position at) {
    const type* target = pointer->target;
    if (is_void(target) || is_function(target) || !is_complete(target))
        error(at, "arithmetic on '" + type_name(pointer) + "', whose target has no size");
    int64_t size = is_complete(target) ? size_of(target) : 1;
    index = converted(promoted(std::move(index)), types_.int_type());
    if (size == 1) return index;
    return make_arithmetic("*", std::move(index), integer_constant(size, types_.int_type(), at), at);
}

expression_ptr parser::make_binary(const std::string& op, expression_ptr a, expression_ptr b,
                                   source_position at) {
    if (op == "==" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=")
        return make_comparison(op, std::move(a), std::move(b), at);
    return make_arithmetic(op, std::move(a), std::move(b), at);
}

expression_ptr parser::make_arithmetic(const std::string& op, expression_ptr a, expression_ptr b,
                                       source_position at) {
    a = decayed(std::move(a));
    b = decayed(std::move(b));
    const type* ta = a->value_type;
    const type* tb = b->value_type;
    auto make = [&](const type* t) {
        auto n = node(expression_kind::binary, t, at);
        n->op = op;
        n->a = std::move(a);
        n->b = std::move(b);
        return folded(std::move(n));
    };
    if (op == "+" || op == "-") {
        if (op == "+" && is_integer(ta) && is_pointer(tb)) {
            std::swap(a, b);
            std::swap(ta, tb);
        }
        if (is_pointer(ta) && is_integer(tb)) {
            b = scaled(std::move(b), ta, at);
            return make(ta);
        }
        if (op == "-" && is_pointer(ta) && is_pointer(tb)) {
            if (!compatible(types_.unqualified(ta->target), types_.unqualified(tb->target)))
                error(at, "subtraction of pointers of different types ('" + type_name(ta) + "' and '" +
                              type_name(tb) + "')");
            int64_t size = is_complete(ta->target) ? size_of(ta->target) : 1;
            expression_ptr difference = make(types_.int_type());
            if (size == 1) return difference;
            return make_arithmetic("/", std::move(difference), integer_constant(size, types_.int_type(), at),
                                   at);
        }
    }
    bool integers_only = op == "%" || op == "<<" || op == ">>" || op == "&" || op == "|" || op == "^";
    bool allowed = integers_only ? is_integer(ta) && is_integer(tb) : is_arithmetic(ta) && is_arithmetic(tb);
    if (!allowed) {
        error(at, "invalid operands to binary '" + op + "' ('" + type_name(ta) + "' and '" + type_name(tb) +
                      "')");
        return integer_constant(0, types_.int_type(), at);
    }
    if (op == "<<" || op == ">>") {
        a = promoted(std::move(a));
        b = converted(promoted(std::move(b)), types_.int_type());
        return make(a->value_type);
    }
    const type* t = common_type(ta, tb);
    a = converted(std::move(a), t);
    b = converted(std::move(b), t);
    return make(t);
}

expression_ptr parser::make_comparison(const std::string& op, expression_ptr a, expression_ptr b,
                                       source_position at) {
    a = decayed(std::move(a));
    b = decayed(std::move(b));
    const type* ta = a->value_type;
    const type* tb = b->value_type;
    bool equality = op == "==" || op == "!=";
    if (is_arithmetic(ta) && is_arithmetic(tb)) {
        const type* t = common_type(ta, tb);
        a = converted(std::move(a), t);
        b = converted(std::move(b), t);
    } else if (is_pointer(ta) && is_pointer(tb)) {
        bool either_void = is_void(ta->target) || is_void(tb->target);
        if (!(equality && either_void) &&
            !compatible(types_.unqualified(ta->target), types_.unqualified(tb->target)))
            error(at, "comparison of different pointer types ('" + type_name(ta) + "' and '" + type_name(tb) +
                          "')");
    } else if (equality && is_pointer(ta) && is_null_pointer_constant(*b)) {
        b = converted(std::move(b), ta);
    } else if (equality && is_pointer(tb) && is_null_pointer_constant(*a)) {
        a = converted(std::move(a), tb);
    } else {
        error(at, "invalid operands to '" + op + "' ('" + type_name(ta) + "' and '" + type_name(tb) + "')");
        return integer_constant(0, types_.int_type(), at);
    }
    auto n = node(expression_kind::binary, types_.int_type(), at);
    n->op = op;
    n->a = std::move(a);
    n->b = std::move(b);
    return folded(std::move(n));
}

expression_ptr parser::make_logical(const std::string& op, expression_ptr a, expression_ptr b,
                                    source_position at) {
    a = truth_value(std::move(a), "the left operand of '" + op + "'");
    b = truth_value(std::move(b), "the right operand of '" + op + "'");
    auto n =
        node(op == "&&" ? expression_kind::logical_and : expression_kind::logical_or, types_.int_type(), at);
    n->a = std::move(a);
    n->b = std::move(b);
    return folded(std::move(n));
}

expression_ptr parser::make_conditional(expression_ptr c, expression_ptr a, expression_ptr b,
                                        source_position at) {
    c = truth_value(std::move(c), "the condition of '?:'");
    a = decayed(std::move(a));
    b = decayed(std::move(b));
    const type* ta = a->value_type;
    const type* tb = b->value_type;
    const type* t = nullptr;
    if (is_arithmetic(ta) && is_arithmetic(tb)) {
        t = common_type(ta, tb);
    } else if (is_void(ta) && is_void(tb)) {
        t = types_.void_type();
    } else if (is_record(ta) && is_record(tb) && ta->record == tb->record) {
        t = types_.unqualified(ta);
    } else if (is_pointer(ta) && is_null_pointer_constant(*b)) {
        t = ta;
    } else if (is_pointer(tb) && is_null_pointer_constant(*a)) {
        t = tb;
    } else if (is_pointer(ta) && is_pointer(tb)) {
        if (is_void(ta->target))
            t = ta;
        else if (is_void(tb->target))
            t = tb;
        else if (compatible(types_.unqualified(ta->target), types_.unqualified(tb->target)))
            t = ta;
    }
    if (!t) {
        error(at, "the two sides of '?:' do not match ('" + type_name(ta) + "' and '" + type_name(tb) + "')");
        t = ta;
    }
    if (!is_void(t) && !is_record(t)) {
        a = converted(std::move(a), t);
        b = converted(std::move(b), t);
    }
    auto n = node(expression_kind::conditional, t, at);
    n->a = std::move(a);
    n->b = std::move(b);
    n->c = std::move(c);
    return folded(std::move(n));
}

expression_ptr parser::make_assignment(const std::string& op, expression_ptr a, expression_ptr b,
                                       source_position at) {
    require_modifiable(*a, "assignment");
    const type* t = types_.unqualified(a->value_type);
    if (op == "=") {
        if (is_record(t)) {
            b = decayed(std::move(b));
            if (!is_record(b->value_type) || b->value_type->record != t->record)
                error(at, "'" + type_name(b->value_type) + "' cannot be assigned to '" + type_name(t) + "'");
        } else {
            b = assigned(std::move(b), t, "assignment");
        }
        auto n = node(expression_kind::assign, t, at);
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }
    std::string arithmetic = op.substr(0, op.size() - 1);
    b = decayed(std::move(b));
    const type* tb = b->value_type;
    auto n = node(expression_kind::compound, t, at);
    n->op = arithmetic;
    if (is_pointer(t) && (arithmetic == "+" || arithmetic == "-") && is_integer(tb)) {
        n->b = scaled(std::move(b), t, at);
        n->operation_type = t;
    } else {
        bool integers_only = arithmetic != "+" && arithmetic != "-" && arithmetic != "*" && arithmetic != "/";
        bool allowed =
            integers_only ? is_integer(t) && is_integer(tb) : is_arithmetic(t) && is_arithmetic(tb);
        if (!allowed) {
            error(at,
                  "invalid operands to '" + op + "' ('" + type_name(t) + "' and '" + type_name(tb) + "')");
            return a;
        }
        if (arithmetic == "<<" || arithmetic == ">>") {
            n->operation_type = common_type(t, t);
            n->b = converted(promoted(std::move(b)), types_.int_type());
        } else {
            n->operation_type = common_type(t, tb);
            n->b = converted(std::move(b), n->operation_type);
        }
    }
    n->a = std::move(a);
    return n;
}

expression_ptr parser::make_increment(bool prefix, bool up, expression_ptr a, source_position at) {
    const char* what = up ? "increment" : "decrement";
    require_modifiable(*a, what);
    const type* t = types_.unqualified(a->value_type);
    int64_t step = 1;
    if (is_pointer(t)) {
        if (!is_complete(t->target))
            error(at, std::string(what) + " of '" + type_name(t) + "', whose target has no size");
        else
            step = size_of(t->target);
    } else if (!is_arithmetic(t)) {
        error(at, std::string(what) + " of '" + type_name(t) + "'");
    }
    auto n = node(prefix ? expression_kind::pre_increment : expression_kind::post_increment, t, at);
    n->value = up ? step : -step;
    n->a = std::move(a);
    return n;
}

expression_ptr parser::make_address(expression_ptr a, source_position at) {
    if (a->kind == expression_kind::dereference) {
        // &*p is p, not a load.
        expression_ptr p = std::move(a->a);
        const type* t =
            is_function(a->value_type) ? types_.pointer_to(a->value_type) : types_.pointer_to(a->value_type);
        if (!same_type(p->value_type, t)) {
            auto c = node(expression_kind::convert, t, at);
            c->a = std::move(p);
            return c;
        }
        return p;
    }
    bool function = a->kind == expression_kind::variable && a->target->kind == storage_kind::function;
    if (!function && !is_lvalue(*a)) {
        error(at, "'&' needs a variable or other lvalue");
        return integer_constant(0, types_.int_type(), at);
    }
    if (a->kind == expression_kind::variable) a->target->address_taken = true;
    for (expression* m = a.get(); m->kind == expression_kind::member; m = m->a.get())
        if (m->a->kind == expression_kind::variable) m->a->target->address_taken = true;
    auto n = node(expression_kind::address_of, types_.pointer_to(a->value_type), at);
    n->a = std::move(a);
    return n;
}

expression_ptr parser::make_dereference(expression_ptr a, source_position at) {
    a = decayed(std::move(a));
    if (!is_pointer(a->value_type)) {
        error(at, "'*' of '" + type_name(a->value_type) + "', which is no pointer");
        return integer_constant(0, types_.int_type(), at);
    }
    auto n = node(expression_kind::dereference, a->value_type->target, at);
    n->a = std::move(a);
    return n;
}

expression_ptr parser::make_member(expression_ptr a, const std::string& name, bool arrow,
                                   source_position at) {
    if (arrow) {
        a = decayed(std::move(a));
        if (!is_pointer(a->value_type) || !is_record(a->value_type->target)) {
            error(at, "'->" + name + "' on '" + type_name(a->value_type) +
                          "', which is no pointer to a struct or union");
            return integer_constant(0, types_.int_type(), at);
        }
        a = make_dereference(std::move(a), at);
    }
    const type* t = a->value_type;
    if (!is_record(t)) {
        error(at, "'." + name + "' on '" + type_name(t) + "', which is no struct or union");
        return integer_constant(0, types_.int_type(), at);
    }
    if (!is_complete(t)) {
        error(at, "'" + type_name(t) + "' is incomplete: it has no member '" + name + "' yet");
        return integer_constant(0, types_.int_type(), at);
    }
    const record_member* m = t->record->find(name);
    if (!m) {
        error(at, "'" + type_name(t) + "' has no member '" + name + "'");
        return integer_constant(0, types_.int_type(), at);
    }
    const type* mt = m->member_type;
    if (t->is_const || t->is_volatile)
        mt = types_.qualified(mt, mt->is_const || t->is_const, mt->is_volatile || t->is_volatile);
    auto n = node(expression_kind::member, mt, at);
    n->value = m->offset;
    n->a = std::move(a);
    return n;
}

expression_ptr parser::make_index(expression_ptr a, expression_ptr index, source_position at) {
    a = decayed(std::move(a));
    index = decayed(std::move(index));
    if (is_integer(a->value_type) && is_pointer(index->value_type)) std::swap(a, index);
    if (!is_pointer(a->value_type) || !is_integer(index->value_type)) {
        error(at, "'[]' needs a pointer or array and an integer, not '" + type_name(a->value_type) +
                      "' and '" + type_name(index->value_type) + "'");
        return integer_constant(0, types_.int_type(), at);
    }
    return make_dereference(make_arithmetic("+", std::move(a), std::move(index), at), at);
}

expression_ptr parser::folded(expression_ptr e) { return fold_constants(std::move(e), errors_); }
