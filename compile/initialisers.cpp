// Initialisers: braced lists with designators and elided braces, strings for
// character arrays, and single expressions, flattened into the words of the
// object they fill.
#include <algorithm>

#include "compile/constant_address.h"
#include "compile/parser.h"

const type* parser::initialised_object(const type* t, std::vector<initial_word>& words, bool static_storage) {
    int64_t count = initialiser(t, 0, words, static_storage, true);
    if (is_array(t) && t->length < 0) return types_.array_of(t->target, count);
    return t;
}

// Whether the value ahead is a whole record of type `t` (struct point p[2]
// = {a, b}) rather than the first of its members' values with their braces
// left out ({1, 2, 3, 4}): the value is parsed to see, then taken back.
bool parser::starts_record_value(const type* t) {
    size_t start = pos_, errors = errors_.count();
    bool record = false;
    try {
        expression_ptr e = assignment_expression();
        record = is_record(e->value_type) && e->value_type->record == t->record;
    } catch (const syntax_error&) {
    }
    pos_ = start;
    errors_.forget_after(errors);
    return record;
}

bool parser::at_list_end() const { return at("}") || (at(",") && ahead(1).is("}")); }

bool parser::at_string_for(const type* t) const {
    if (!is_array(t) || !is_integer(t->target) || t->target->rank != integer_rank::character) return false;
    return here().kind == token_kind::string || (at("{") && ahead(1).kind == token_kind::string);
}

int64_t parser::initialiser(const type* t, int64_t base, std::vector<initial_word>& words,
                            bool static_storage, bool top) {
    nesting_guard guard(*this);
    if (at_string_for(t)) return string_initialiser(t, base, words);
    if (is_array(t)) {
        if (at("{")) return braced_array(t, base, words, static_storage);
        if (top) fail("an array is initialised by a list in braces");
        elided(t, base, words, static_storage);
        return t->length;
    }
    if (is_record(t)) {
        if (!is_complete(t))
            fail("variable of the incomplete type '" + type_name(t) + "' cannot be initialised");
        if (at("{")) {
            braced_record(t, base, words, static_storage);
        } else if (top || starts_record_value(t)) {
            scalar_initialiser(t, base, words, static_storage);
        } else {
            elided(t, base, words, static_storage);
        }
        return 0;
    }
    if (at("{")) {
        ++pos_;
        if (at("}")) fail("empty braces for a scalar");
        scalar_initialiser(t, base, words, static_storage);
        accept(",");
        if (!at("}")) fail("more than one value for a scalar");
        ++pos_;
        return 0;
    }
    scalar_initialiser(t, base, words, static_storage);
    return 0;
}

void parser::scalar_initialiser(const type* t, int64_t base, std::vector<initial_word>& words,
                                bool static_storage) {
    token at_token = here();
    expression_ptr e = assignment_expression();
    if (is_record(t)) {
        if (!is_record(e->value_type) || e->value_type->record != t->record) {
            error_at(at_token, "'" + type_name(e->value_type) + "' cannot initialise '" + type_name(t) + "'");
            return;
        }
        if (static_storage) {
            error_at(at_token, "a structure with static storage is initialised by a list in braces");
            return;
        }
    } else {
        e = assigned(std::move(e), t, "initialisation");
        address_value ignored;
        if (static_storage && !e->is_constant() && !address_constant(*e, ignored)) {
            error_at(at_token, "the initialiser of an object with static storage must be a constant");
            return;
        }
    }
    words.push_back({base, std::move(e)});
}

int64_t parser::string_initialiser(const type* t, int64_t base, std::vector<initial_word>& words) {
    bool braced = accept("{");
    token at_token = here();
    expression_ptr s = string_literal();
    if (braced) {
        accept(",");
        expect("}");
    }
    const std::vector<initial_word>& chars = s->target->initial;
    int64_t length = static_cast<int64_t>(chars.size());  // with the terminating 0
    if (t->length >= 0 && length - 1 > t->length)
        error_at(at_token, "string of " + std::to_string(length - 1) +
                               " characters is longer than the array of " + std::to_string(t->length));
    int64_t count = t->length >= 0 ? std::min(length, t->length) : length;
    for (int64_t i = 0; i < count; ++i)
        words.push_back(
            {base + i, integer_constant(chars[static_cast<size_t>(i)].value->value, t->target, at_token.at)});
    return count;
}

int64_t parser::braced_array(const type* t, int64_t base, std::vector<initial_word>& words,
                             bool static_storage) {
    expect("{");
    const type* element = t->target;
    const int64_t step = size_of(element);
    int64_t index = 0, count = 0;
    for (bool first = true; !accept("}"); first = false) {
        if (!first) {
            expect(",");
            if (accept("}")) break;
        }
        if (here().kind == token_kind::end) fail("expected '}' at the end of the input");
        if (at("[")) {
            designated(t, base, words, static_storage, &index);
        } else if (t->length >= 0 && index >= t->length) {
            error_at(here(), "more values than the array's " + std::to_string(t->length) + " elements");
            std::vector<initial_word> ignored;
            initialiser(element, 0, ignored, static_storage, false);
            ++index;
        } else {
            initialiser(element, base + index * step, words, static_storage, false);
            ++index;
        }
        count = std::max(count, index);
    }
    return count;
}

void parser::braced_record(const type* t, int64_t base, std::vector<initial_word>& words,
                           bool static_storage) {
    expect("{");
    const std::vector<record_member>& members = t->record->members;
    size_t next = 0;
    for (bool first = true; !accept("}"); first = false) {
        if (!first) {
            expect(",");
            if (accept("}")) break;
        }
        if (here().kind == token_kind::end) fail("expected '}' at the end of the input");
        if (at(".")) {
            const token& name = ahead(1);
            designated(t, base, words, static_storage, nullptr);
            for (size_t i = 0; i < members.size(); ++i)
                if (members[i].name == name.text) next = i + 1;
            continue;
        }
        if (next >= members.size() || (t->record->is_union && next > 0)) {
            error_at(here(), "more values than the members of '" + type_name(t) + "'");
            std::vector<initial_word> ignored;
            initialiser(types_.int_type(), 0, ignored, static_storage, false);
            continue;
        }
        const record_member& m = members[next++];
        initialiser(m.member_type, base + m.offset, words, static_storage, false);
    }
}

// An aggregate inside a list without braces of its own: it takes as many
// values of the list as it has elements.
void parser::elided(const type* t, int64_t base, std::vector<initial_word>& words, bool static_storage) {
    if (is_array(t)) {
        for (int64_t i = 0; i < t->length && !at_list_end(); ++i) {
            if (i > 0) {
                if (ahead(1).is("[") || ahead(1).is(".")) return;
                expect(",");
            }
            initialiser(t->target, base + i * size_of(t->target), words, static_storage, false);
        }
        return;
    }
    const std::vector<record_member>& members = t->record->members;
    // A union's first member, if it has any (one whose members were all in
    // error has none).
    size_t count = t->record->is_union ? std::min<size_t>(1, members.size()) : members.size();
    for (size_t i = 0; i < count && !at_list_end(); ++i) {
        if (i > 0) {
            if (ahead(1).is("[") || ahead(1).is(".")) return;
            expect(",");
        }
        initialiser(members[i].member_type, base + members[i].offset, words, static_storage, false);
    }
}

// [index] or .member, maybe more of them, then = and the value.
void parser::designated(const type* t, int64_t base, std::vector<initial_word>& words, bool static_storage,
                        int64_t* array_index) {
    nesting_guard guard(*this);
    if (at("[")) {
        token open = here();
        if (!is_array(t)) fail("an index designator needs an array");
        ++pos_;
        int64_t index = constant_integer("an index designator");
        expect("]");
        if (index < 0 || (t->length >= 0 && index >= t->length)) {
            error_at(open, "index " + std::to_string(index) + " is outside the array of " +
                               std::to_string(t->length));
            index = 0;
        }
        if (array_index) *array_index = index + 1;
        designated(t->target, base + index * size_of(t->target), words, static_storage, nullptr);
        return;
    }
    if (at(".")) {
        if (!is_record(t)) fail("a member designator needs a struct or union");
        ++pos_;
        token name = here();
        std::string n = expect_identifier();
        const record_member* m = t->record->find(n);
        if (!m) fail_at(name, "'" + type_name(t) + "' has no member '" + n + "'");
        designated(m->member_type, base + m->offset, words, static_storage, nullptr);
        return;
    }
    expect("=");
    initialiser(t, base, words, static_storage, false);
}
