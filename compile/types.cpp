// The types of C, their sizes in words, and their names in messages.
#include "compile/types.h"

const record_member* record_type::find(const std::string& name) const {
    for (const record_member& m : members) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

bool is_integer(const type* t) { return t->kind == type_kind::integer; }
bool is_floating(const type* t) { return t->kind == type_kind::floating; }
bool is_arithmetic(const type* t) { return is_integer(t) || is_floating(t); }
bool is_pointer(const type* t) { return t->kind == type_kind::pointer; }
bool is_scalar(const type* t) { return is_arithmetic(t) || is_pointer(t); }
bool is_record(const type* t) { return t->kind == type_kind::record; }
bool is_void(const type* t) { return t->kind == type_kind::void_type; }
bool is_function(const type* t) { return t->kind == type_kind::function; }
bool is_array(const type* t) { return t->kind == type_kind::array; }

bool is_complete(const type* t) {
    switch (t->kind) {
        case type_kind::void_type:
        case type_kind::function: return false;
        case type_kind::array: return t->length >= 0 && is_complete(t->target);
        case type_kind::record: return t->record->complete;
        default: return true;
    }
}

int64_t size_of(const type* t) {
    switch (t->kind) {
        case type_kind::array: return t->length * size_of(t->target);
        case type_kind::record: return t->record->size;
        case type_kind::void_type:
        case type_kind::function: return 1;  // as GNU C counts them in pointer arithmetic
        default: return 1;
    }
}

bool same_type(const type* a, const type* b) {
    if (a == b) return true;
    if (a->kind != b->kind) return false;
    switch (a->kind) {
        case type_kind::void_type:
        case type_kind::floating: return true;
        case type_kind::integer:
            return a->rank == b->rank && a->is_unsigned == b->is_unsigned && a->plain_char == b->plain_char &&
                   a->is_enum == b->is_enum && a->enum_tag == b->enum_tag;
        case type_kind::pointer:
            return a->target->is_const == b->target->is_const &&
                   a->target->is_volatile == b->target->is_volatile && same_type(a->target, b->target);
        case type_kind::array: return a->length == b->length && same_type(a->target, b->target);
        case type_kind::record: return a->record == b->record;
        case type_kind::function:
            if (!same_type(a->target, b->target) || a->variadic != b->variadic ||
                a->prototyped != b->prototyped || a->parameters.size() != b->parameters.size())
                return false;
            for (size_t i = 0; i < a->parameters.size(); ++i)
                if (!same_type(a->parameters[i], b->parameters[i])) return false;
            return true;
    }
    return false;
}

bool compatible(const type* a, const type* b) {
    if (a->kind != b->kind) return false;
    switch (a->kind) {
        case type_kind::integer:
            // An enum is compatible with int.
            return a->rank == b->rank && a->is_unsigned == b->is_unsigned && a->plain_char == b->plain_char;
        case type_kind::pointer:
            return a->target->is_const == b->target->is_const && compatible(a->target, b->target);
        case type_kind::array:
            return (a->length < 0 || b->length < 0 || a->length == b->length) &&
                   compatible(a->target, b->target);
        case type_kind::function:
            if (!compatible(a->target, b->target)) return false;
            if (!a->prototyped || !b->prototyped) return true;
            if (a->variadic != b->variadic || a->parameters.size() != b->parameters.size()) return false;
            for (size_t i = 0; i < a->parameters.size(); ++i)
                if (!compatible(a->parameters[i], b->parameters[i])) return false;
            return true;
        default: return same_type(a, b);
    }
}

namespace {

std::string base_name(const type* t) {
    std::string q = std::string(t->is_const ? "const " : "") + (t->is_volatile ? "volatile " : "");
    switch (t->kind) {
        case type_kind::void_type: return q + "void";
        case type_kind::floating: return q + "float";
        case type_kind::record:
            return q + (t->record->is_union ? "union " : "struct ") +
                   (t->record->tag.empty() ? "<anonymous>" : t->record->tag);
        case type_kind::integer: {
            if (t->is_enum) return q + "enum " + (t->enum_tag.empty() ? "<anonymous>" : t->enum_tag);
            const char* names[] = {"_Bool", "char", "short", "int", "long"};
            std::string name = names[static_cast<int>(t->rank)];
            if (t->rank == integer_rank::boolean) return q + name;
            if (t->is_unsigned) return q + "unsigned " + name;
            if (t->rank == integer_rank::character && !t->plain_char) return q + "signed char";
            return q + name;
        }
        default: return q;
    }
}

// The declarator around `inner`, from the outside in.
std::string declared(const type* t, const std::string& inner) {
    switch (t->kind) {
        case type_kind::pointer: {
            std::string q = std::string(t->is_const ? " const" : "") + (t->is_volatile ? " volatile" : "");
            std::string p = "*" + q + (q.empty() || inner.empty() ? "" : " ") + inner;
            if (is_array(t->target) || is_function(t->target)) return declared(t->target, "(" + p + ")");
            return declared(t->target, p);
        }
        case type_kind::array:
            return declared(t->target, inner + "[" + (t->length >= 0 ? std::to_string(t->length) : "") + "]");
        case type_kind::function: {
            std::string list;
            for (size_t i = 0; i < t->parameters.size(); ++i)
                list += (i ? ", " : "") + type_name(t->parameters[i]);
            if (t->variadic) list += t->parameters.empty() ? "..." : ", ...";
            if (list.empty() && t->prototyped) list = "void";
            return declared(t->target, inner + "(" + list + ")");
        }
        default: return base_name(t) + (inner.empty() ? "" : " " + inner);
    }
}

}  // namespace

std::string type_name(const type* t) { return declared(t, ""); }

std::string declaration_text(const type* t, const std::string& name) { return declared(t, name); }

type_table::type_table() {
    type v;
    void_ = add(v);
    bool_ = integer(integer_rank::boolean, true);
    char_ = integer(integer_rank::character, false, true);
    int_ = integer(integer_rank::plain_int, false);
    unsigned_ = integer(integer_rank::plain_int, true);
    type f;
    f.kind = type_kind::floating;
    float_ = add(f);
}

const type* type_table::add(type t) {
    types_.push_back(std::move(t));
    return &types_.back();
}

const type* type_table::integer(integer_rank rank, bool is_unsigned, bool plain_char) {
    auto key = std::make_tuple(static_cast<int>(rank), is_unsigned, plain_char);
    auto it = integers_.find(key);
    if (it != integers_.end()) return it->second;
    type t;
    t.kind = type_kind::integer;
    t.rank = rank;
    t.is_unsigned = is_unsigned;
    t.plain_char = plain_char;
    const type* made = add(t);
    integers_[key] = made;
    return made;
}

const type* type_table::pointer_to(const type* target) {
    auto it = pointers_.find(target);
    if (it != pointers_.end()) return it->second;
    type t;
    t.kind = type_kind::pointer;
    t.target = target;
    const type* made = add(t);
    pointers_[target] = made;
    return made;
}

const type* type_table::array_of(const type* element, int64_t length) {
    auto key = std::make_pair(element, length);
    auto it = arrays_.find(key);
    if (it != arrays_.end()) return it->second;
    type t;
    t.kind = type_kind::array;
    t.target = element;
    t.length = length;
    const type* made = add(t);
    arrays_[key] = made;
    return made;
}

const type* type_table::function_of(const type* result, std::vector<const type*> parameters, bool variadic,
                                    bool prototyped) {
    type t;
    t.kind = type_kind::function;
    t.target = result;
    t.parameters = std::move(parameters);
    t.variadic = variadic;
    t.prototyped = prototyped;
    return add(std::move(t));
}

const type* type_table::record_of(record_type* record) {
    auto it = records_by_record_.find(record);
    if (it != records_by_record_.end()) return it->second;
    type t;
    t.kind = type_kind::record;
    t.record = record;
    const type* made = add(t);
    records_by_record_[record] = made;
    return made;
}

const type* type_table::enum_type(const std::string& tag) {
    type t;
    t.kind = type_kind::integer;
    t.rank = integer_rank::plain_int;
    t.is_enum = true;
    t.enum_tag = tag;
    return add(t);
}

const type* type_table::qualified(const type* t, bool is_const, bool is_volatile) {
    if (t->is_const == is_const && t->is_volatile == is_volatile) return t;
    type q = *t;
    q.is_const = is_const;
    q.is_volatile = is_volatile;
    return add(std::move(q));
}

record_type* type_table::new_record(std::string tag, bool is_union, source_position at) {
    record_type r;
    r.tag = std::move(tag);
    r.is_union = is_union;
    r.at = at;
    records_.push_back(std::move(r));
    return &records_.back();
}
