// Declarations: specifiers, declarators, struct, union and enum, file-scope
// and block-scope declarations, function definitions.
#include "compile/constant_address.h"
#include "compile/parser.h"

bool parser::at_declaration() const {
    static const std::set<std::string> words = {"typedef",  "extern",     "static",
                                                "auto",     "register",   "inline",
                                                "__inline", "__inline__", "_Static_assert"};
    const token& t = here();
    if (t.kind != token_kind::identifier) return false;
    if (words.count(t.text)) return true;
    if (is_typedef_name(t)) return !ahead(1).is(":");
    return starts_type_name(t);
}

parser::specifiers parser::declaration_specifiers() {
    specifiers s;
    s.at = here().at;
    int void_n = 0, bool_n = 0, char_n = 0, short_n = 0, int_n = 0, long_n = 0, float_n = 0, double_n = 0,
        signed_n = 0, unsigned_n = 0;
    const type* named = nullptr;  // a struct, union, enum or typedef name
    bool is_const = false, is_volatile = false, any = false;
    token first = here();
    for (;;) {
        const token& t = here();
        if (t.kind != token_kind::identifier) break;
        const std::string& w = t.text;
        auto storage = [&](decltype(specifiers::storage) kind) {
            if (s.storage != specifiers::none) error_at(t, "more than one storage class in a declaration");
            s.storage = kind;
            ++pos_;
        };
        if (w == "typedef") {
            storage(specifiers::typedef_);
            continue;
        }
        if (w == "extern") {
            storage(specifiers::extern_);
            continue;
        }
        if (w == "static") {
            storage(specifiers::static_);
            continue;
        }
        if (w == "auto") {
            storage(specifiers::auto_);
            continue;
        }
        if (w == "register") {
            storage(specifiers::register_);
            continue;
        }
        if (w == "inline" || w == "__inline" || w == "__inline__") {
            s.is_inline = true;
            ++pos_;
            continue;
        }
        if (w == "const") {
            is_const = true;
            ++pos_;
            continue;
        }
        if (w == "volatile") {
            is_volatile = true;
            ++pos_;
            continue;
        }
        if (w == "restrict" || w == "__restrict") {
            ++pos_;
            continue;
        }
        bool other_types =
            void_n + bool_n + char_n + short_n + int_n + long_n + float_n + double_n + signed_n + unsigned_n >
                0 ||
            named;
        if (w == "struct" || w == "union" || w == "enum") {
            if (other_types) error_at(t, "two types in one declaration");
            ++pos_;
            named = w == "enum" ? enum_specifier() : record_specifier(w == "union");
            any = true;
            continue;
        }
        if (!other_types && is_typedef_name(t)) {
            named = find_name(w)->object_type;
            ++pos_;
            any = true;
            continue;
        }
        int* count = w == "void"       ? &void_n
                     : w == "_Bool"    ? &bool_n
                     : w == "char"     ? &char_n
                     : w == "short"    ? &short_n
                     : w == "int"      ? &int_n
                     : w == "long"     ? &long_n
                     : w == "float"    ? &float_n
                     : w == "double"   ? &double_n
                     : w == "signed"   ? &signed_n
                     : w == "unsigned" ? &unsigned_n
                                       : nullptr;
        if (!count) break;
        if (named) error_at(t, "two types in one declaration");
        ++*count;
        ++pos_;
        any = true;
    }
    const bool sign_given = signed_n + unsigned_n > 0;
    if (signed_n && unsigned_n) error_at(first, "both 'signed' and 'unsigned' in a declaration");
    const type* base = nullptr;
    if (named) {
        base = named;
    } else if (long_n >= 2) {
        error_at(first, "'long long' is not supported: every integer is 32 bits here");
        base = types_.int_type();
    } else if (float_n || double_n) {
        // double is float here: one float word of the processor.
        if (float_n + double_n > 1 || sign_given || char_n || short_n || int_n || void_n || bool_n ||
            (long_n && !double_n))
            error_at(first, "invalid combination of type specifiers");
        base = types_.float_type();
    } else if (void_n) {
        if (void_n > 1 || sign_given || char_n || short_n || int_n || long_n || bool_n)
            error_at(first, "invalid combination of type specifiers");
        base = types_.void_type();
    } else if (bool_n) {
        if (sign_given || char_n || short_n || int_n || long_n)
            error_at(first, "invalid combination of type specifiers");
        base = types_.bool_type();
    } else if (char_n) {
        if (char_n > 1 || short_n || int_n || long_n)
            error_at(first, "invalid combination of type specifiers");
        base = types_.integer(integer_rank::character, unsigned_n > 0, !sign_given);
    } else if (short_n || int_n || long_n || sign_given) {
        if (short_n > 1 || int_n > 1 || (short_n && long_n))
            error_at(first, "invalid combination of type specifiers");
        integer_rank rank = short_n  ? integer_rank::short_int
                            : long_n ? integer_rank::long_int
                                     : integer_rank::plain_int;
        base = types_.integer(rank, unsigned_n > 0);
    } else {
        if (any || s.storage != specifiers::none || is_const || is_volatile || s.is_inline)
            error_at(first, "a type is missing in this declaration ('int' is not assumed)");
        else
            fail_at(first, "expected a declaration before '" + first.text + "'");
        base = types_.int_type();
    }
    if (is_const || is_volatile)
        base = types_.qualified(base, is_const || base->is_const, is_volatile || base->is_volatile);
    s.base = base;
    return s;
}

const type* parser::record_specifier(bool is_union) {
    const char* word = is_union ? "union" : "struct";
    std::string tag;
    source_position where = here().at;
    if (here().kind == token_kind::identifier && !is_keyword(here().text)) tag = tokens_[pos_++].text;
    if (!at("{")) {
        if (tag.empty()) fail(std::string("expected a tag or '{' after '") + word + "'");
        // `struct s;` alone declares a new tag in this scope.
        bool declaration_alone = at(";");
        const type* found = find_tag(tag, declaration_alone);
        if (found) {
            if (!is_record(found) || found->record->is_union != is_union)
                error(where, "'" + tag + "' is not a " + word + " tag");
            else
                return found;
        }
        const type* t = types_.record_of(types_.new_record(tag, is_union, where));
        scopes_.back().tags[tag] = t;
        return t;
    }
    const type* t = tag.empty() ? nullptr : find_tag(tag, true);
    if (t && (!is_record(t) || t->record->is_union != is_union)) {
        error(where, "'" + tag + "' is not a " + word + " tag");
        t = nullptr;
    }
    if (t && t->record->complete) {
        error(where, std::string("redefinition of '") + word + " " + tag + "'");
        t = nullptr;
    }
    if (!t) {
        t = types_.record_of(types_.new_record(tag, is_union, where));
        if (!tag.empty()) scopes_.back().tags[tag] = t;
    }
    record_members(t->record);
    return t;
}

void parser::record_members(record_type* record) {
    expect("{");
    std::vector<record_member> members;
    int64_t size = 0;
    auto add = [&](const std::string& name, const type* t, source_position at) {
        if (!name.empty())
            for (const record_member& m : members)
                if (m.name == name) error(at, "duplicate member '" + name + "'");
        int64_t offset = record->is_union ? 0 : size;
        members.push_back({name, t, offset});
        size = record->is_union ? std::max(size, size_of(t)) : size + size_of(t);
    };
    while (!accept("}")) {
        if (here().kind == token_kind::end) fail("expected '}' at the end of the input");
        try {
            nesting_guard guard(*this);
            specifiers s = declaration_specifiers();
            if (s.storage != specifiers::none) error(s.at, "a member cannot have a storage class");
            if (accept(";")) {
                // An anonymous struct or union: its members are the record's own.
                if (is_record(s.base) && s.base->record->tag.empty()) {
                    int64_t offset = record->is_union ? 0 : size;
                    for (const record_member& m : s.base->record->members) {
                        for (const record_member& o : members)
                            if (o.name == m.name) error(s.at, "duplicate member '" + m.name + "'");
                        members.push_back({m.name, m.member_type, offset + m.offset});
                    }
                    size = record->is_union ? std::max(size, size_of(s.base)) : size + size_of(s.base);
                } else {
                    warning(s.at, "declaration declares no member");
                }
                continue;
            }
            for (;;) {
                declarator d = parse_declarator(s.base, false, true);
                if (at(":")) fail("bit-fields are not supported: every member is a whole word");
                const type* t = d.declared_type;
                bool flexible = is_array(t) && t->length < 0 && at(";") && ahead(1).is("}");
                if (is_function(t)) {
                    error(d.at, "member '" + d.name + "' has a function type");
                } else if (flexible) {
                    error(d.at, "flexible array members are not supported");
                } else if (!is_complete(t)) {
                    error(d.at, "member '" + d.name + "' has the incomplete type '" + type_name(t) + "'");
                } else {
                    add(d.name, t, d.at);
                }
                if (!accept(",")) break;
            }
            expect(";");
        } catch (const syntax_error&) {
            recover();
        }
    }
    if (members.empty())
        error(record->at, std::string(record->is_union ? "union" : "struct") + " has no members");
    record->members = std::move(members);
    record->size = size;
    record->complete = true;
}

const type* parser::enum_specifier() {
    std::string tag;
    source_position where = here().at;
    if (here().kind == token_kind::identifier && !is_keyword(here().text)) tag = tokens_[pos_++].text;
    if (!at("{")) {
        if (tag.empty()) fail("expected a tag or '{' after 'enum'");
        const type* found = find_tag(tag, false);
        if (found && !found->is_enum) error(where, "'" + tag + "' is not an enum tag");
        if (found) return found;
        error(where, "enum '" + tag + "' is not defined");
        return types_.int_type();
    }
    const type* t = types_.enum_type(tag);
    if (!tag.empty()) {
        const type* found = find_tag(tag, true);
        if (found) error(where, "redefinition of 'enum " + tag + "'");
        scopes_.back().tags[tag] = t;
    }
    expect("{");
    int64_t next = 0;
    while (!accept("}")) {
        token name = here();
        std::string n = expect_identifier();
        if (accept("=")) next = constant_integer("an enumerator's value");
        if (next < INT32_MIN || next > INT32_MAX)
            error(name.at, "enumerator '" + n + "' does not fit an int: " + std::to_string(next));
        symbol s;
        s.name = n;
        s.kind = storage_kind::enum_constant;
        s.object_type = types_.int_type();
        s.value = static_cast<int32_t>(next);
        s.at = name.at;
        s.unit = unit_.unit;
        auto& names = scopes_.back().names;
        if (names.count(n)) error(name.at, "redefinition of '" + n + "'");
        names[n] = symbols_.add(std::move(s));
        ++next;
        if (!accept(",")) {
            expect("}");
            break;
        }
    }
    return t;
}

const type* parser::pointers(const type* base) {
    const type* t = base;
    for (int levels = 0; accept("*"); ++levels) {
        if (levels == 200) fail("more than 200 levels of pointers");
        bool is_const = false, is_volatile = false;
        for (;;) {
            if (accept_name("const"))
                is_const = true;
            else if (accept_name("volatile"))
                is_volatile = true;
            else if (accept_name("restrict") || accept_name("__restrict"))
                continue;
            else
                break;
        }
        t = types_.qualified(types_.pointer_to(t), is_const, is_volatile);
    }
    return t;
}

parser::declarator parser::parse_declarator(const type* base, bool abstract_allowed, bool name_required) {
    nesting_guard guard(*this);
    declarator d;
    d.at = here().at;
    const type* t = pointers(base);
    const token& next = ahead(1);
    bool nested = at("(") &&
                  (next.is("*") || next.is("(") ||
                   (next.kind == token_kind::identifier && !is_keyword(next.text) && !is_typedef_name(next)));
    if (nested) {
        // The suffixes after the parentheses apply first: read them, then
        // the declarator inside with their type as its base.
        size_t open = pos_;
        int depth = 0;
        do {
            if (here().kind == token_kind::end) fail("expected ')' at the end of the input");
            if (at("(")) ++depth;
            if (at(")")) --depth;
            ++pos_;
        } while (depth > 0);
        t = type_suffixes(t, nullptr);
        size_t end = pos_;
        pos_ = open + 1;
        declarator inner = parse_declarator(t, abstract_allowed, name_required);
        expect(")");
        pos_ = end;
        return inner;
    }
    if (here().kind == token_kind::identifier && !is_keyword(here().text)) {
        d.at = here().at;
        d.name = tokens_[pos_++].text;
    } else if (name_required && !abstract_allowed) {
        fail(here().kind == token_kind::end ? "expected a name at the end of the input"
                                            : "expected a name before '" + here().text + "'");
    }
    d.declared_type = type_suffixes(t, &d);
    return d;
}

const type* parser::type_suffixes(const type* base, declarator* named) {
    nesting_guard guard(*this);
    if (at("[")) {
        token open = here();
        ++pos_;
        int64_t length = -1;
        while (accept_name("static") || accept_name("const") || accept_name("restrict")) continue;
        if (!at("]")) {
            length = constant_integer("an array's length");
            if (length < 0) {
                error_at(open, "array of negative length " + std::to_string(length));
                length = 1;
            }
            if (length > (int64_t{1} << 20)) {
                error_at(open, "array of " + std::to_string(length) + " elements is larger than the memory");
                length = 1;
            }
        }
        expect("]");
        const type* element = type_suffixes(base, nullptr);
        if (is_function(element))
            error_at(open, "array of functions");
        else if (!is_complete(element))
            error_at(open, "array of the incomplete type '" + type_name(element) + "'");
        else if (length >= 0 && length * size_of(element) > (int64_t{1} << 20))
            error_at(open, "array of " + std::to_string(length * size_of(element)) +
                               " words is larger than the memory");
        return types_.array_of(element, length);
    }
    if (at("(")) return function_parameters(base, named);
    return base;
}

const type* parser::function_parameters(const type* result, declarator* named) {
    token open = here();
    expect("(");
    std::vector<const type*> parameter_types;
    std::vector<symbol*> parameters;
    bool variadic = false, prototyped = true;
    if (accept(")")) {
        prototyped = false;
    } else if (at_name("void") && ahead(1).is(")")) {
        pos_ += 2;
    } else {
        for (;;) {
            if (accept("...")) {
                variadic = true;
                expect(")");
                break;
            }
            specifiers s = declaration_specifiers();
            if (s.storage != specifiers::none && s.storage != specifiers::register_)
                error(s.at, "a parameter can have no storage class but 'register'");
            declarator d = parse_declarator(s.base, true, false);
            const type* t = d.declared_type;
            if (is_array(t)) t = types_.pointer_to(t->target);
            if (is_function(t)) t = types_.pointer_to(t);
            if (is_void(t)) error(d.at, "a parameter cannot be void");
            if (is_record(t) && !is_complete(t))
                error(d.at, "parameter '" + d.name + "' has the incomplete type '" + type_name(t) + "'");
            parameter_types.push_back(t);
            symbol p;
            p.name = d.name;
            p.object_type = t;
            p.kind = storage_kind::parameter;
            p.at = d.at;
            p.unit = unit_.unit;
            parameters.push_back(symbols_.add(std::move(p)));
            if (accept(")")) break;
            expect(",");
        }
    }
    if (is_function(result)) error_at(open, "a function cannot return a function");
    if (is_array(result)) error_at(open, "a function cannot return an array");
    if (named) {
        named->parameters = std::move(parameters);
        named->has_parameter_scope = true;
    }
    return types_.function_of(result, std::move(parameter_types), variadic, prototyped);
}

const type* parser::type_name_parsed() {
    specifiers s = declaration_specifiers();
    if (s.storage != specifiers::none) error(s.at, "a type name has no storage class");
    declarator d = parse_declarator(s.base, true, false);
    if (!d.name.empty()) error(d.at, "unexpected name '" + d.name + "' in a type name");
    return d.declared_type;
}

int64_t parser::constant_integer(const std::string& what) {
    token at = here();
    expression_ptr e = conditional_expression();
    if (e->kind == expression_kind::integer_constant) return e->value;
    error_at(at, what + " must be an integer constant");
    return 0;
}

void parser::external_declaration() {
    if (accept(";")) return;
    if (accept_name("_Static_assert")) {
        token at = here();
        expect("(");
        int64_t v = constant_integer("a static assertion");
        std::string message;
        if (accept(",")) {
            if (here().kind != token_kind::string) fail("expected a string in '_Static_assert'");
            message = here().text;
            ++pos_;
        }
        expect(")");
        expect(";");
        if (v == 0) error_at(at, "static assertion failed" + (message.empty() ? "" : ": " + message));
        return;
    }
    specifiers s = declaration_specifiers();
    if (accept(";")) return;
    for (bool first = true;; first = false) {
        declarator d = parse_declarator(s.base, false, true);
        if (s.storage == specifiers::typedef_) {
            symbol t;
            t.name = d.name;
            t.kind = storage_kind::typedef_name;
            t.object_type = d.declared_type;
            t.at = d.at;
            auto& names = scopes_.back().names;
            auto it = names.find(d.name);
            if (it != names.end() && !(it->second->kind == storage_kind::typedef_name &&
                                       same_type(it->second->object_type, d.declared_type)))
                error(d.at, "redefinition of '" + d.name + "'");
            names[d.name] = symbols_.add(std::move(t));
        } else {
            if (s.storage == specifiers::auto_ || s.storage == specifiers::register_)
                error(s.at, "file-scope declarations cannot be 'auto' or 'register'");
            symbol* sym = declare_global(s, d);
            if (is_function(d.declared_type) && at("{")) {
                if (!first) fail("a function definition must be the only declarator of its declaration");
                function_definition_body(sym, d);
                return;
            }
            if (accept("=")) {
                if (is_function(d.declared_type)) {
                    error(d.at, "function '" + d.name + "' cannot be initialised");
                    initialiser(types_.int_type(), 0, sym->initial, true, true);
                } else {
                    if (sym->initialised) error(d.at, "redefinition of '" + d.name + "'");
                    if (s.storage == specifiers::extern_)
                        warning(d.at, "'" + d.name + "' is initialised and extern");
                    sym->object_type = initialised_object(sym->object_type, sym->initial, true);
                    sym->initialised = sym->defined = true;
                    sym->tentative = false;
                }
            }
        }
        if (accept(",")) continue;
        expect(";");
        return;
    }
}

symbol* parser::declare_global(const specifiers& s, declarator& d) {
    const type* t = d.declared_type;
    bool function = is_function(t);
    linkage link = s.storage == specifiers::static_ ? linkage::internal : linkage::external;
    auto& names = scopes_.front().names;
    auto it = names.find(d.name);
    if (it != names.end()) {
        symbol* old = it->second;
        bool same_kind = function ? old->kind == storage_kind::function : old->kind == storage_kind::object;
        if (!same_kind || !compatible(old->object_type, t)) {
            error(d.at, "conflicting types for '" + d.name + "': '" + type_name(t) +
                            "', declared before as '" + type_name(old->object_type) + "'");
            return old;
        }
        // A later declaration may complete an array's length or give the prototype.
        if ((is_array(t) && t->length >= 0) || (function && t->prototyped)) old->object_type = t;
        if (link == linkage::internal && old->link == linkage::external && !function)
            error(d.at, "static declaration of '" + d.name + "' follows a non-static one");
        if (!function && s.storage != specifiers::extern_ && !old->initialised) old->tentative = true;
        return old;
    }
    symbol sym;
    sym.name = d.name;
    sym.object_type = t;
    sym.kind = function ? storage_kind::function : storage_kind::object;
    sym.link = link;
    sym.at = d.at;
    sym.unit = unit_.unit;
    sym.tentative = !function && s.storage != specifiers::extern_;
    symbol* made = symbols_.add(std::move(sym));
    names[d.name] = made;
    if (!function) unit_.objects.push_back(made);
    return made;
}

void parser::function_definition_body(symbol* function, declarator& d) {
    if (function->kind != storage_kind::function || !is_function(function->object_type)) {
        // The name was something else (reported): the definition is checked
        // on a symbol of its own.
        symbol f;
        f.name = d.name;
        f.kind = storage_kind::function;
        f.object_type = d.declared_type;
        f.unit = unit_.unit;
        function = symbols_.add(std::move(f));
    }
    if (function->defined) error(d.at, "redefinition of function '" + d.name + "'");
    function->defined = true;
    function->at = d.at;
    auto definition = std::make_unique<function_definition>();
    definition->function = function;
    labels_.clear();
    loops_ = breakables_ = 0;
    switches_.clear();
    // The function's scope and its place as the one being parsed end with
    // it, also when a syntax error leaves its body early.
    struct inside_function {
        parser& p;
        inside_function(parser& owner, function_definition* f) : p(owner) {
            p.function_ = f;
            p.open_scope();
        }
        ~inside_function() {
            p.close_scope();
            p.function_ = nullptr;
        }
    } inside(*this, definition.get());
    for (symbol* p : d.parameters) {
        if (p->name.empty()) {
            error(p->at, "a parameter of a function definition needs a name");
            continue;
        }
        if (scopes_.back().names.count(p->name)) error(p->at, "redefinition of parameter '" + p->name + "'");
        p->index = static_cast<int>(definition->locals.size());
        scopes_.back().names[p->name] = p;
        definition->locals.push_back(p);
    }
    definition->parameters = d.parameters;
    const type* result = function->object_type->target;
    if (!is_void(result) && !is_complete(result))
        error(d.at, "function '" + d.name + "' returns the incomplete type '" + type_name(result) + "'");
    definition->body = compound_statement(false);
    definition->end = tokens_[pos_ - 1].at;
    for (const auto& [name, use] : labels_)
        if (use.is_used && !use.is_defined) error(use.first_use, "label '" + name + "' is not defined");
    unit_.functions.push_back(std::move(definition));
}
