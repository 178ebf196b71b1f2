// Lowering expressions: where lvalues live, the values of expressions, and
// conditions as branches.
#include "compile/lowering.h"
#include "compile/target_registers.h"

namespace {

bool fits_immediate(int64_t v) { return v >= -32768 && v <= 32767; }

bool is_comparison(const expression& e) {
    if (e.kind != expression_kind::binary) return false;
    const std::string& o = e.op;
    return o == "==" || o == "!=" || o == "<" || o == ">" || o == "<=" || o == ">=";
}

}  // namespace

function_lowering::place function_lowering::variable_place(const symbol* s) {
    if (s->kind == storage_kind::local || s->kind == storage_kind::parameter)
        return locals_[static_cast<size_t>(s->index)];
    place p;
    int64_t address;
    if (facts_.low_address && facts_.low_address(s, address)) {
        p.symbol = s->label;
        p.symbol_address = address;
        return p;
    }
    // Beyond the reach of an immediate: the address in a register.
    instruction i;
    i.op = opcode::address;
    i.symbol = s->label;
    i.d = new_register();
    p.base = i.d;
    if (loop_depth_ > 0) {
        auto& entry_code = code_.blocks[0].code;
        entry_code.insert(entry_code.begin(), i);
    } else {
        emit(std::move(i));
    }
    return p;
}

function_lowering::place function_lowering::offset_place(place p, int64_t offset) {
    if (offset == 0) return p;
    if (p.words) {
        p.offset += offset;
        return p;
    }
    p.offset += offset;
    bool fits = p.symbol.empty() ? fits_immediate(p.offset) || p.slot != -1
                                 : p.symbol_address >= 0 && fits_immediate(p.symbol_address + p.offset);
    if (fits) return p;
    // Too far for an immediate: the address in a register.
    place q;
    q.base = address_of(p);
    return q;
}

function_lowering::place function_lowering::place_of(const expression& e) {
    switch (e.kind) {
        case expression_kind::variable: return variable_place(e.target);
        case expression_kind::string_literal: return variable_place(e.target);
        case expression_kind::dereference: return pointer_place(*e.a);
        case expression_kind::member: {
            place p = is_record(e.a->value_type) ? record_value(*e.a) : place_of(*e.a);
            return offset_place(p, e.value);
        }
        default: return record_value(e);
    }
}

function_lowering::place function_lowering::pointer_place(const expression& pointer) {
    if (pointer.kind == expression_kind::address_of && pointer.a->kind != expression_kind::variable)
        return place_of(*pointer.a);
    if (pointer.kind == expression_kind::address_of && pointer.a->target->kind != storage_kind::function)
        return place_of(*pointer.a);
    if (pointer.kind == expression_kind::binary && (pointer.op == "+" || pointer.op == "-") &&
        is_pointer(pointer.value_type) && is_pointer(pointer.a->value_type)) {
        const expression& index = *pointer.b;
        if (index.kind == expression_kind::integer_constant) {
            int64_t offset = pointer.op == "+" ? index.value : -index.value;
            return offset_place(pointer_place(*pointer.a), offset);
        }
        if (pointer.op == "+" && pointer.a->kind == expression_kind::address_of) {
            // An element of an array whose place is known: its index joins
            // the place's own base register.
            place p = place_of(*pointer.a->a);
            if (!p.in_register) {
                int i = value(index);
                if (p.base == target::zero) {
                    p.base = i;
                } else {
                    int sum = new_register();
                    emit_op(opcode::add, sum, p.base, i);
                    p.base = sum;
                }
                return p;
            }
        }
    }
    place p;
    p.base = value(pointer);
    return p;
}

int function_lowering::load(const place& p) {
    if (p.in_register) return p.reg;
    if (p.words)
        return p.offset >= 0 && p.offset < static_cast<int64_t>(p.words->size())
                   ? (*p.words)[static_cast<size_t>(p.offset)]
                   : target::zero;
    instruction i;
    i.op = opcode::load;
    i.d = new_register();
    i.a = p.base;
    i.symbol = p.symbol;
    i.slot = p.slot;
    i.imm = p.offset;
    int d = i.d;
    emit(std::move(i));
    return d;
}

void function_lowering::store(const place& p, int v) {
    if (p.in_register) {
        emit_op(opcode::copy, p.reg, v, -1);
        return;
    }
    if (p.words) {
        if (p.offset >= 0 && p.offset < static_cast<int64_t>(p.words->size()))
            emit_op(opcode::copy, (*p.words)[static_cast<size_t>(p.offset)], v, -1);
        return;
    }
    instruction i;
    i.op = opcode::store;
    i.a = p.base;
    i.b = v;
    i.symbol = p.symbol;
    i.slot = p.slot;
    i.imm = p.offset;
    emit(std::move(i));
}

int function_lowering::address_of(const place& p) {
    if (p.words) {
        // A record in registers has no address; should one be wanted, a
        // copy in memory has it.
        place copy;
        copy.base = target::stack_pointer;
        copy.slot = new_slot(static_cast<int64_t>(p.words->size()) - p.offset);
        for (int64_t w = 0; w + p.offset < static_cast<int64_t>(p.words->size()); ++w)
            store(offset_place(copy, w), (*p.words)[static_cast<size_t>(p.offset + w)]);
        return address_of(copy);
    }
    if (p.slot != -1) {
        instruction i;
        i.op = opcode::frame_address;
        i.d = new_register();
        i.a = p.base;
        i.slot = p.slot;
        i.imm = p.offset;
        int d = i.d;
        emit(std::move(i));
        return d;
    }
    int base = p.base;
    if (!p.symbol.empty()) {
        instruction i;
        i.op = opcode::address;
        i.d = new_register();
        i.symbol = p.symbol;
        i.imm = p.offset;
        int address = i.d;
        emit(std::move(i));
        if (base == target::zero) return address;
        int sum = new_register();
        emit_op(opcode::add, sum, base, address);
        return sum;
    }
    if (p.offset == 0) return base;
    int d = new_register();
    if (fits_immediate(p.offset))
        emit_immediate(opcode::add_immediate, d, base, p.offset);
    else
        emit_op(opcode::add, d, base, constant(p.offset));
    return d;
}

void function_lowering::copy_words(const place& to, const place& from, int64_t words) {
    if (words <= 8) {
        std::vector<int> values;
        for (int64_t w = 0; w < words; ++w) values.push_back(load(offset_place(from, w)));
        for (int64_t w = 0; w < words; ++w) store(offset_place(to, w), values[static_cast<size_t>(w)]);
        return;
    }
    int destination = address_of(to);
    int source = address_of(from);
    library_call("memcpy", {destination, source, constant(words)});
}

void function_lowering::zero_words(const place& to, int64_t words) {
    if (words <= 8) {
        for (int64_t w = 0; w < words; ++w) store(offset_place(to, w), target::zero);
        return;
    }
    library_call("memset", {address_of(to), target::zero, constant(words)});
}

function_lowering::place function_lowering::record_value(const expression& e) {
    switch (e.kind) {
        case expression_kind::variable:
        case expression_kind::dereference:
        case expression_kind::member:
        case expression_kind::string_literal: return place_of(e);
        case expression_kind::call: {
            place result;
            call(e, &result);
            return result;
        }
        case expression_kind::assign: {
            place to = place_of(*e.a);
            copy_words(to, record_value(*e.b), size_of(e.value_type));
            return to;
        }
        case expression_kind::comma: discard(*e.a); return record_value(*e.b);
        case expression_kind::conditional: {
            place temporary;
            temporary.base = target::stack_pointer;
            temporary.slot = new_slot(size_of(e.value_type));
            int first = new_block(), second = new_block(), after = new_block();
            test(*e.c, first, second);
            enter(first);
            copy_words(temporary, record_value(*e.a), size_of(e.value_type));
            jump(after);
            enter(second);
            copy_words(temporary, record_value(*e.b), size_of(e.value_type));
            jump(after);
            enter(after);
            return temporary;
        }
        default: {
            // Not a record after all (an error was reported): any place will do.
            place temporary;
            temporary.base = target::stack_pointer;
            temporary.slot = new_slot(1);
            return temporary;
        }
    }
}

int function_lowering::value(const expression& e) {
    switch (e.kind) {
        case expression_kind::integer_constant:
        case expression_kind::float_constant: return constant(e.value);
        case expression_kind::string_literal: return address_of(place_of(e));
        case expression_kind::variable:
            if (e.target->kind == storage_kind::function) {
                instruction i;
                i.op = opcode::address;
                i.d = new_register();
                i.symbol = e.target->label;
                int d = i.d;
                emit(std::move(i));
                return d;
            }
            if (is_record(e.value_type) || is_array(e.value_type)) return address_of(place_of(e));
            return load(place_of(e));
        case expression_kind::address_of:
            if (e.a->kind == expression_kind::variable && e.a->target->kind == storage_kind::function)
                return value(*e.a);
            if (e.a->kind == expression_kind::dereference && is_function(e.a->value_type))
                return value(*e.a->a);
            return address_of(place_of(*e.a));
        case expression_kind::dereference:
            if (is_function(e.value_type)) return value(*e.a);
            if (is_record(e.value_type)) return address_of(place_of(e));
            return load(pointer_place(*e.a));
        case expression_kind::member:
            if (is_record(e.value_type) || is_array(e.value_type)) return address_of(place_of(e));
            return load(place_of(e));
        case expression_kind::unary: {
            if (e.op == "!") return truth(e);
            int a = value(*e.a);
            if (is_floating(e.value_type)) return float_negate(a);
            int d = new_register();
            if (e.op == "-")
                emit_op(opcode::sub, d, target::zero, a);
            else
                emit_op(opcode::xnor, d, a, target::zero);
            return d;
        }
        case expression_kind::binary: {
            if (is_comparison(e)) return truth(e);
            int a = value(*e.a);
            int b = value(*e.b);
            return arithmetic(e.op, e.value_type, a, b, e.b.get(), e.a.get());
        }
        case expression_kind::logical_and:
        case expression_kind::logical_or: return truth(e);
        case expression_kind::conditional: return conditional_value(e);
        case expression_kind::comma: discard(*e.a); return value(*e.b);
        case expression_kind::assign: return assignment(e);
        case expression_kind::compound:
        case expression_kind::pre_increment:
        case expression_kind::post_increment: return update(e);
        case expression_kind::call: {
            if (is_record(e.value_type)) {
                place result;
                call(e, &result);
                return address_of(result);
            }
            return call(e, nullptr);
        }
        case expression_kind::builtin: {
            int d = new_register();
            if (e.op == "va_start") {
                instruction i;
                i.op = opcode::frame_address;
                i.d = d;
                i.a = target::stack_pointer;
                i.slot = incoming_slot;
                i.imm = variadic_offset_;
                emit(std::move(i));
            } else {
                emit_op(opcode::copy, d, target::stack_pointer, -1);
            }
            return d;
        }
        case expression_kind::convert: return conversion(e);
    }
    return target::zero;
}

void function_lowering::discard(const expression& e) {
    switch (e.kind) {
        case expression_kind::conditional:
            if (is_void(e.value_type)) {
                int first = new_block(), second = new_block(), after = new_block();
                test(*e.c, first, second);
                enter(first);
                discard(*e.a);
                jump(after);
                enter(second);
                discard(*e.b);
                jump(after);
                enter(after);
                return;
            }
            break;
        case expression_kind::comma:
            discard(*e.a);
            discard(*e.b);
            return;
        case expression_kind::convert:
            if (e.conversion == conversion_kind::to_void) {
                discard(*e.a);
                return;
            }
            break;
        case expression_kind::logical_and:
        case expression_kind::logical_or: {
            int after = new_block();
            test(e, after, after);
            enter(after);
            return;
        }
        default: break;
    }
    if (is_record(e.value_type)) {
        record_value(e);
        return;
    }
    if (is_void(e.value_type)) {
        if (e.kind == expression_kind::call) call(e, nullptr);
        return;
    }
    value(e);
}

// The value of a condition: 1 or 0.
int function_lowering::truth(const expression& e) {
    int d = new_register();
    emit_immediate(opcode::constant, d, 0, 1);
    int zero_block = new_block(), after = new_block();
    test(e, after, zero_block);
    enter(zero_block);
    emit_op(opcode::copy, d, target::zero, -1);
    jump(after);
    enter(after);
    return d;
}

void function_lowering::test(const expression& e, int if_true, int if_false) {
    switch (e.kind) {
        case expression_kind::integer_constant: jump(e.value != 0 ? if_true : if_false); return;
        case expression_kind::logical_and: {
            int second = new_block();
            test(*e.a, second, if_false);
            enter(second);
            test(*e.b, if_true, if_false);
            return;
        }
        case expression_kind::logical_or: {
            int second = new_block();
            test(*e.a, if_true, second);
            enter(second);
            test(*e.b, if_true, if_false);
            return;
        }
        case expression_kind::unary:
            if (e.op == "!") {
                test(*e.a, if_false, if_true);
                return;
            }
            break;
        case expression_kind::binary:
            if (is_comparison(e)) {
                compare(e.op, e.a->value_type, *e.a, *e.b, if_true, if_false);
                return;
            }
            break;
        case expression_kind::convert:
            if (e.conversion == conversion_kind::to_bool) {
                test(*e.a, if_true, if_false);
                return;
            }
            break;
        case expression_kind::comma:
            discard(*e.a);
            test(*e.b, if_true, if_false);
            return;
        default: break;
    }
    int v = value(e);
    if (is_floating(e.value_type)) {
        // Every word with exponent 0 is zero, as the unit reads it.
        int t = new_register();
        emit_op(opcode::and_, t, v, constant(0x7F800000));
        branch_immediate(condition::not_equal, t, 0, if_true, if_false);
        return;
    }
    branch_immediate(condition::not_equal, v, 0, if_true, if_false);
}

int function_lowering::assignment(const expression& e) {
    if (is_record(e.value_type)) {
        place to = place_of(*e.a);
        copy_words(to, record_value(*e.b), size_of(e.value_type));
        return target::zero;
    }
    place to = place_of(*e.a);
    int v = value(*e.b);
    store(to, v);
    return v;
}

int function_lowering::conditional_value(const expression& e) {
    int d = new_register();
    int first = new_block(), second = new_block(), after = new_block();
    test(*e.c, first, second);
    enter(first);
    emit_op(opcode::copy, d, value(*e.a), -1);
    jump(after);
    enter(second);
    emit_op(opcode::copy, d, value(*e.b), -1);
    jump(after);
    enter(after);
    return d;
}
