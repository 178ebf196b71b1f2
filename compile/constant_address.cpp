// What may initialise a pointer in an object of static storage.
#include "compile/constant_address.h"

namespace {

// The address of an lvalue whose place is fixed before the program runs.
bool fixed_place(const expression& e, address_value& value) {
    switch (e.kind) {
        case expression_kind::variable:
            if (e.target->kind != storage_kind::object && e.target->kind != storage_kind::function)
                return false;
            value = {e.target, 0};
            return true;
        case expression_kind::string_literal: value = {e.target, 0}; return true;
        case expression_kind::member:
            if (!fixed_place(*e.a, value)) return false;
            value.offset += e.value;
            return true;
        case expression_kind::dereference: return address_constant(*e.a, value);
        default: return false;
    }
}

}  // namespace

bool address_constant(const expression& e, address_value& value) {
    switch (e.kind) {
        case expression_kind::integer_constant: value = {nullptr, e.value}; return true;
        case expression_kind::address_of: return fixed_place(*e.a, value);
        case expression_kind::convert:
            return e.conversion == conversion_kind::same_bits && address_constant(*e.a, value);
        case expression_kind::binary: {
            if (e.op != "+" && e.op != "-") return false;
            address_value left, right;
            if (!address_constant(*e.a, left) || !address_constant(*e.b, right)) return false;
            if (e.op == "-") {
                if (right.target) return false;
                value = {left.target, left.offset - right.offset};
                return true;
            }
            if (left.target && right.target) return false;
            value = {left.target ? left.target : right.target, left.offset + right.offset};
            return true;
        }
        default: return false;
    }
}
