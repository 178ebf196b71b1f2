// Lowering operations: the arithmetic that the machine lacks (by shifts and
// additions where a constant allows, else by the library's routines), the
// conversions, comparisons as branches, and calls.
#include <bit>

#include "compile/argument_layout.h"
#include "compile/lowering.h"
#include "compile/target_registers.h"

namespace {

constexpr uint32_t sign_bit = 0x80000000;
constexpr uint32_t float_one = 0x40000000;

bool fits_immediate(int64_t v) { return v >= -32768 && v <= 32767; }
bool fits_compare(int64_t v) { return v >= -32 && v <= 31; }

const expression* constant_operand(const expression* e) {
    return e && e->kind == expression_kind::integer_constant ? e : nullptr;
}

}  // namespace

int function_lowering::update(const expression& e) {
    place p = place_of(*e.a);
    const type* t = e.value_type;
    int old = load(p);
    if (p.in_register && e.kind == expression_kind::post_increment) {
        // The variable's register changes: its old value goes on in a copy.
        int copy = new_register();
        emit_op(opcode::copy, copy, old, -1);
        old = copy;
    }
    int result;
    if (e.kind == expression_kind::compound) {
        const type* operation = e.operation_type;
        int x = converted_register(old, t, operation);
        int y = value(*e.b);
        int r = arithmetic(e.op, operation, x, y, e.b.get(), nullptr);
        result = converted_register(r, operation, t);
    } else if (is_floating(t)) {
        result = new_register();
        emit_op(opcode::fadd, result, old, constant(e.value > 0 ? float_one : float_one | sign_bit));
    } else if (is_integer(t) && t->rank == integer_rank::boolean) {
        // ++ sets a _Bool; -- flips it.
        result = new_register();
        if (e.value > 0)
            emit_immediate(opcode::constant, result, 0, 1);
        else
            emit_op(opcode::xor_, result, old, constant(1));
    } else {
        result = new_register();
        if (fits_immediate(e.value))
            emit_immediate(opcode::add_immediate, result, old, e.value);
        else
            emit_op(opcode::add, result, old, constant(e.value));
    }
    store(p, result);
    return e.kind == expression_kind::post_increment ? old : result;
}

int function_lowering::arithmetic(const std::string& op, const type* t, int a, int b, const expression* right,
                                  const expression* left) {
    int d = new_register();
    if (is_floating(t)) {
        if (op == "+")
            emit_op(opcode::fadd, d, a, b);
        else if (op == "-")
            emit_op(opcode::fsub, d, a, b);
        else if (op == "*")
            emit_op(opcode::fmul, d, a, b);
        else if (op == "/") {
            // A / B is A times the reciprocal of B; 1 / B the reciprocal alone.
            emit_op(opcode::finv, d, b, -1);
            bool one = left && left->kind == expression_kind::float_constant && left->value == float_one;
            if (!one) {
                int product = new_register();
                emit_op(opcode::fmul, product, a, d);
                return product;
            }
        }
        return d;
    }
    const expression* c = constant_operand(right);
    const bool is_unsigned = is_integer(t) && t->is_unsigned;
    if (op == "+" || op == "-") {
        if (c) {
            int64_t v = op == "+" ? c->value : -c->value;
            int32_t w = static_cast<int32_t>(static_cast<uint32_t>(v));
            if (w == 0) return a;
            if (fits_immediate(w)) {
                emit_immediate(opcode::add_immediate, d, a, w);
                return d;
            }
        }
        emit_op(op == "+" ? opcode::add : opcode::sub, d, a, b);
        return d;
    }
    if (op == "&" || op == "|" || op == "^") {
        emit_op(op == "&" ? opcode::and_ : op == "|" ? opcode::or_ : opcode::xor_, d, a, b);
        return d;
    }
    if (op == "*") {
        const expression* k = c ? c : constant_operand(left);
        if (k) return multiply_by(k == c ? a : b, static_cast<int32_t>(static_cast<uint32_t>(k->value)));
        return library_call("mul", {a, b});
    }
    if (op == "/" || op == "%") {
        if (c && c->value != 0) return divide_by(a, c->value, is_unsigned, op == "%");
        const char* routine = op == "/" ? (is_unsigned ? "divu" : "div") : (is_unsigned ? "remu" : "rem");
        return library_call(routine, {a, b});
    }
    return shift(op, is_unsigned, a, b, c);
}

int function_lowering::multiply_by(int a, int64_t factor) {
    if (factor == 0) return target::zero;
    if (factor == 1) return a;
    uint32_t magnitude = static_cast<uint32_t>(factor < 0 ? -factor : factor);
    // The factor as a sum of powers of two with signs (its non-adjacent
    // form): a shift and an addition each.
    std::vector<std::pair<int, int>> terms;  // sign, power
    for (uint64_t m = magnitude, power = 0; m != 0; m >>= 1, ++power) {
        if ((m & 1) == 0) continue;
        if ((m & 3) == 3 && m != 3) {
            terms.push_back({-1, static_cast<int>(power)});
            m += 1;
        } else {
            terms.push_back({1, static_cast<int>(power)});
        }
    }
    if (terms.size() > 5) return library_call("mul", {a, constant(factor)});
    int sum = -1;
    for (auto [sign, power] : terms) {
        int term = a;
        if (power > 0 && power < 32) {
            term = new_register();
            emit_immediate(opcode::shift_left, term, a, power);
        }
        if (power >= 32) continue;
        if (sum < 0) {
            if (sign > 0) {
                sum = term;
            } else {
                sum = new_register();
                emit_op(opcode::sub, sum, target::zero, term);
            }
            continue;
        }
        int next = new_register();
        emit_op(sign > 0 ? opcode::add : opcode::sub, next, sum, term);
        sum = next;
    }
    if (sum < 0) return target::zero;
    if (factor < 0) {
        int negated = new_register();
        emit_op(opcode::sub, negated, target::zero, sum);
        return negated;
    }
    return sum;
}

int function_lowering::divide_by(int a, int64_t divisor, bool is_unsigned, bool remainder) {
    uint32_t d = static_cast<uint32_t>(divisor);
    const char* routine = remainder ? (is_unsigned ? "remu" : "rem") : (is_unsigned ? "divu" : "div");
    if (d == 1) return remainder ? target::zero : a;
    bool power_of_two = std::has_single_bit(d) && (is_unsigned || d != sign_bit);
    if (!power_of_two || (!is_unsigned && static_cast<int32_t>(d) < 0))
        return library_call(routine, {a, constant(divisor)});
    int k = std::countr_zero(d);
    if (is_unsigned) {
        int r = new_register();
        if (remainder) {
            emit_op(opcode::and_, r, a, constant(d - 1));
            return r;
        }
        // A logical shift: the arithmetic one, then the copies of the sign cleared.
        int shifted = new_register();
        emit_immediate(opcode::shift_right, shifted, a, k);
        emit_op(opcode::and_, r, shifted, constant((uint32_t{1} << (32 - k)) - 1));
        return r;
    }
    // Toward zero: a negative dividend is raised by d - 1 before the shift.
    int sign = new_register(), bias = new_register(), raised = new_register(), quotient = new_register();
    emit_immediate(opcode::shift_right, sign, a, 31);
    if (k == 1)
        emit_op(opcode::sub, bias, target::zero, sign);
    else
        emit_op(opcode::and_, bias, sign, constant((uint32_t{1} << k) - 1));
    emit_op(opcode::add, raised, a, bias);
    emit_immediate(opcode::shift_right, quotient, raised, k);
    if (!remainder) return quotient;
    int multiple = new_register(), r = new_register();
    emit_immediate(opcode::shift_left, multiple, quotient, k);
    emit_op(opcode::sub, r, a, multiple);
    return r;
}

int function_lowering::shift(const std::string& op, bool is_unsigned, int a, int b,
                             const expression* constant_b) {
    if (constant_b) {
        int n = static_cast<int>(constant_b->value & 31);
        if (n == 0) return a;
        int d = new_register();
        if (op == "<<") {
            emit_immediate(opcode::shift_left, d, a, n);
            return d;
        }
        emit_immediate(opcode::shift_right, d, a, n);
        if (!is_unsigned) return d;
        int r = new_register();
        emit_op(opcode::and_, r, d, constant((uint32_t{1} << (32 - n)) - 1));
        return r;
    }
    const char* routine = op == "<<" ? "sllv" : is_unsigned ? "srlv" : "srav";
    return library_call(routine, {a, b});
}

int function_lowering::float_negate(int a) {
    int d = new_register();
    emit_op(opcode::xor_, d, a, constant(sign_bit));
    return d;
}

int function_lowering::converted_register(int v, const type* from, const type* to) {
    if (is_floating(to) && is_integer(from)) return library_call(from->is_unsigned ? "__utof" : "itof", {v});
    if (is_integer(to) && is_floating(from)) return library_call(to->is_unsigned ? "__ftou" : "ftoi", {v});
    if (is_integer(to) && to->rank == integer_rank::boolean &&
        !(is_integer(from) && from->rank == integer_rank::boolean)) {
        int d = new_register();
        emit_immediate(opcode::constant, d, 0, 1);
        int zero_block = new_block(), after = new_block();
        if (is_floating(from)) {
            int t = new_register();
            emit_op(opcode::and_, t, v, constant(0x7F800000));
            v = t;
        }
        branch_immediate(condition::not_equal, v, 0, after, zero_block);
        enter(zero_block);
        emit_op(opcode::copy, d, target::zero, -1);
        jump(after);
        enter(after);
        return d;
    }
    return v;
}

int function_lowering::conversion(const expression& e) {
    switch (e.conversion) {
        case conversion_kind::to_void: discard(*e.a); return target::zero;
        case conversion_kind::to_bool: return truth(e);
        case conversion_kind::same_bits:
            if (is_record(e.a->value_type)) return address_of(record_value(*e.a));
            return value(*e.a);
        default: return converted_register(value(*e.a), e.a->value_type, e.value_type);
    }
}

void function_lowering::compare(const std::string& op, const type* t, const expression& left,
                                const expression& right, int if_true, int if_false) {
    if (is_floating(t)) {
        int a = value(left);
        int b = value(right);
        if (op == "==" || op == "!=") {
            // Equal words, or two zeros: every word with exponent 0 is zero.
            int yes = op == "==" ? if_true : if_false, no = op == "==" ? if_false : if_true;
            int exponent = constant(0x7F800000);
            int t2 = new_register();
            if (right.kind == expression_kind::float_constant && (right.value & 0x7F800000) == 0) {
                emit_op(opcode::and_, t2, a, exponent);
            } else {
                int other = new_block();
                branch(condition::equal, a, b, yes, other);
                enter(other);
                int both = new_register();
                emit_op(opcode::or_, both, a, b);
                emit_op(opcode::and_, t2, both, exponent);
            }
            branch_immediate(condition::equal, t2, 0, yes, no);
            return;
        }
        // FBL is "less"; FBLE its complement, "greater or equal".
        if (op == "<")
            branch(condition::float_less, a, b, if_true, if_false);
        else if (op == ">")
            branch(condition::float_less, b, a, if_true, if_false);
        else if (op == ">=")
            branch(condition::float_greater_equal, a, b, if_true, if_false);
        else
            branch(condition::float_greater_equal, b, a, if_true, if_false);
        return;
    }
    const bool is_unsigned = is_integer(t) && t->is_unsigned && op != "==" && op != "!=";
    std::string o = op;
    const expression* l = &left;
    const expression* r = &right;
    // A constant goes right.
    if (l->kind == expression_kind::integer_constant && r->kind != expression_kind::integer_constant) {
        std::swap(l, r);
        if (o == "<")
            o = ">";
        else if (o == ">")
            o = "<";
        else if (o == "<=")
            o = ">=";
        else if (o == ">=")
            o = "<=";
    }
    int a = value(*l);
    int64_t c = 0;
    bool has_constant = r->kind == expression_kind::integer_constant;
    if (has_constant) c = static_cast<int32_t>(static_cast<uint32_t>(r->value));
    if (is_unsigned) {
        // Unsigned order is the signed order of the words with their top bits flipped.
        int flipped = new_register();
        emit_op(opcode::xor_, flipped, a, constant(sign_bit));
        a = flipped;
        if (has_constant) c = static_cast<int32_t>(static_cast<uint32_t>(c) ^ sign_bit);
    }
    if (has_constant) {
        // x > c is x >= c + 1; x <= c is x < c + 1.
        int64_t k = c;
        std::string form = o;
        if (o == ">") form = ">=", k = c + 1;
        if (o == "<=") form = "<", k = c + 1;
        if (fits_compare(k) && k <= INT32_MAX) {
            condition cond = form == "=="   ? condition::equal
                             : form == "!=" ? condition::not_equal
                             : form == "<"  ? condition::less
                                            : condition::greater_equal;
            branch_immediate(cond, a, k, if_true, if_false);
            return;
        }
    }
    int b;
    if (has_constant) {
        b = constant(c);
    } else {
        b = value(*r);
        if (is_unsigned) {
            int flipped = new_register();
            emit_op(opcode::xor_, flipped, b, constant(sign_bit));
            b = flipped;
        }
    }
    if (o == "==")
        branch(condition::equal, a, b, if_true, if_false);
    else if (o == "!=")
        branch(condition::not_equal, a, b, if_true, if_false);
    else if (o == "<")
        branch(condition::less, a, b, if_true, if_false);
    else if (o == ">=")
        branch(condition::greater_equal, a, b, if_true, if_false);
    else if (o == ">")
        branch(condition::less, b, a, if_true, if_false);
    else
        branch(condition::greater_equal, b, a, if_true, if_false);
}

int function_lowering::library_call(const std::string& label, std::vector<int> arguments) {
    const std::vector<int>& values = arguments;
    instruction c;
    c.op = opcode::call;
    c.symbol = label;
    for (size_t i = 0; i < values.size(); ++i) {
        int r = target::first_argument + static_cast<int>(i);
        emit_op(opcode::copy, r, values[i], -1);
        c.uses.push_back(r);
    }
    for (int r = 0; r < target::register_count; ++r)
        if (target::caller_saved(r)) c.defs.push_back(r);
    code_.makes_calls = true;
    emit(std::move(c));
    int d = new_register();
    emit_op(opcode::copy, d, target::first_argument, -1);
    return d;
}

int function_lowering::call(const expression& e, place* record_result) {
    const expression& callee = *e.a;
    const type* ft = callee.value_type->target;
    const symbol* direct = nullptr;
    if (callee.kind == expression_kind::address_of && callee.a->kind == expression_kind::variable &&
        callee.a->target->kind == storage_kind::function)
        direct = callee.a->target;
    if (direct && facts_.is_builtin && facts_.is_builtin(direct->name)) return builtin_call(direct->name, e);
    int pointer = direct ? -1 : value(callee);
    const type* result = ft->target;
    const int64_t result_words = is_record(result) ? size_of(result) : 0;
    // A record result of up to two words comes in a1 and a2, and stays in
    // registers; a larger one is written where the hidden argument points.
    place result_place;
    if (is_record(result) && result_words <= 2) {
        result_place.words = std::make_shared<std::vector<int>>();
        for (int64_t w = 0; w < result_words; ++w) result_place.words->push_back(new_register());
    } else if (is_record(result)) {
        result_place.base = target::stack_pointer;
        result_place.slot = new_slot(result_words);
    }
    // The arguments' values, each in words; a large record by the address of a copy.
    std::vector<std::vector<int>> words;
    if (result_words > 2) words.push_back({address_of(result_place)});
    for (const expression_ptr& argument : e.arguments) {
        const type* t = argument->value_type;
        if (!is_record(t)) {
            words.push_back({value(*argument)});
            continue;
        }
        place from = record_value(*argument);
        int64_t n = size_of(t);
        if (n <= 2) {
            std::vector<int> loaded;
            for (int64_t w = 0; w < n; ++w) loaded.push_back(load(offset_place(from, w)));
            words.push_back(loaded);
        } else {
            place copy;
            copy.base = target::stack_pointer;
            copy.slot = new_slot(n);
            copy_words(copy, from, n);
            words.push_back({address_of(copy)});
        }
    }
    std::vector<int64_t> sizes;
    for (const auto& w : words) sizes.push_back(static_cast<int64_t>(w.size()));
    size_t named = (result_words > 2 ? 1 : 0) + (ft->prototyped ? ft->parameters.size() : e.arguments.size());
    if (!ft->variadic) named = words.size();
    argument_layout layout = lay_out_arguments(sizes, named);
    code_.outgoing_words = std::max(code_.outgoing_words, layout.stack_words);
    instruction c;
    c.op = opcode::call;
    for (size_t i = 0; i < words.size(); ++i) {
        const argument_place& where = layout.places[i];
        for (size_t w = 0; w < words[i].size(); ++w) {
            if (where.in_register) continue;
            instruction s;
            s.op = opcode::store;
            s.a = target::stack_pointer;
            s.b = words[i][w];
            s.imm = where.position + static_cast<int64_t>(w);
            emit(std::move(s));
        }
    }
    for (size_t i = 0; i < words.size(); ++i) {
        const argument_place& where = layout.places[i];
        if (!where.in_register) continue;
        for (size_t w = 0; w < words[i].size(); ++w) {
            int r = target::first_argument + static_cast<int>(where.position + static_cast<int64_t>(w));
            emit_op(opcode::copy, r, words[i][w], -1);
            c.uses.push_back(r);
        }
    }
    if (direct) {
        c.symbol = direct->label;
    } else {
        // Through the pointer: the convention's stub jumps on from t22.
        emit_op(opcode::copy, target::scratch, pointer, -1);
        c.a = target::scratch;
        c.uses.push_back(target::scratch);
    }
    for (int r = 0; r < target::register_count; ++r)
        if (target::caller_saved(r)) c.defs.push_back(r);
    code_.makes_calls = true;
    emit(std::move(c));
    if (is_record(result)) {
        if (result_words <= 2)
            for (int64_t w = 0; w < result_words; ++w)
                store(offset_place(result_place, w), target::first_argument + static_cast<int>(w));
        if (record_result) *record_result = result_place;
        return target::zero;
    }
    if (is_void(result)) return target::zero;
    int d = new_register();
    emit_op(opcode::copy, d, target::first_argument, -1);
    return d;
}

int function_lowering::builtin_call(const std::string& name, const expression& e) {
    std::vector<int> arguments;
    for (const expression_ptr& a : e.arguments) arguments.push_back(value(*a));
    int d = new_register();
    static const std::map<std::string, opcode> one_operand = {
        {"sqrtf", opcode::fsqrt}, {"sinf", opcode::sin}, {"cosf", opcode::cos}, {"atanf", opcode::atan},
        {"sqrt", opcode::fsqrt},  {"sin", opcode::sin},  {"cos", opcode::cos},  {"atan", opcode::atan},
    };
    auto it = one_operand.find(name);
    if (it != one_operand.end()) {
        emit_op(it->second, d, arguments.at(0), -1);
    } else if (name == "fabsf" || name == "fabs") {
        emit_op(opcode::and_, d, arguments.at(0), constant(0x7FFFFFFF));
    } else if (name == "getchar") {
        emit_op(opcode::get, d, -1, -1);
    } else {  // putchar
        instruction p;
        p.op = opcode::put;
        p.d = d;
        p.b = arguments.at(0);
        emit(std::move(p));
    }
    return d;
}
