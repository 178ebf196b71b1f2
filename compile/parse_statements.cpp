// Statements, and the declarations inside functions.
#include "compile/constant_address.h"
#include "compile/parser.h"

namespace {

statement_ptr make_statement(statement_kind kind, source_position at) {
    auto s = std::make_unique<statement>();
    s->kind = kind;
    s->at = at;
    return s;
}

}  // namespace

// A statement that a syntax error unwinds takes the case and default
// labels it gave the innermost switch with it: the switch keeps no pointer to
// a statement that is gone. (The switches opened inside it are its own.)
statement_ptr parser::parse_statement() {
    nesting_guard guard(*this);
    statement* sw = switches_.empty() ? nullptr : switches_.back();
    const size_t cases = sw ? sw->cases.size() : 0;
    statement* const default_case = sw ? sw->default_case : nullptr;
    try {
        return statement_of_any_kind();
    } catch (const syntax_error&) {
        if (sw) {
            sw->cases.resize(cases);
            sw->default_case = default_case;
        }
        throw;
    }
}

statement_ptr parser::statement_of_any_kind() {
    token t = here();
    if (at("{")) return compound_statement(true);
    if (accept(";")) return make_statement(statement_kind::empty, t.at);
    if (t.kind == token_kind::identifier && ahead(1).is(":") && !is_keyword(t.text)) {
        pos_ += 2;
        auto s = make_statement(statement_kind::labelled, t.at);
        s->label = t.text;
        label_use& use = labels_[t.text];
        if (use.is_defined) error_at(t, "duplicate label '" + t.text + "'");
        use.is_defined = true;
        use.defined = t.at;
        s->body = at("}") ? make_statement(statement_kind::empty, here().at) : parse_statement();
        return s;
    }
    if (t.kind != token_kind::identifier) {
        auto s = make_statement(statement_kind::expression, t.at);
        s->value = parse_expression();
        expect(";");
        return s;
    }
    const std::string& w = t.text;
    if (w == "if") return if_statement();
    if (w == "while") return while_statement();
    if (w == "do") return do_statement();
    if (w == "for") return for_statement();
    if (w == "switch") return switch_statement();
    if (w == "return") return return_statement();
    if (w == "case" || w == "default") {
        ++pos_;
        bool is_case = w == "case";
        auto s = make_statement(is_case ? statement_kind::case_label : statement_kind::default_label, t.at);
        if (is_case) s->case_value = constant_integer("a case label");
        expect(":");
        statement* sw = switches_.empty() ? nullptr : switches_.back();
        if (!sw) {
            error_at(t, "'" + w + "' is not inside a switch");
        } else if (is_case) {
            int32_t v = static_cast<int32_t>(s->case_value);
            if (sw->value && is_integer(sw->value->value_type) && sw->value->value_type->is_unsigned)
                v = static_cast<int32_t>(static_cast<uint32_t>(s->case_value));
            s->case_value = v;
            for (statement* c : sw->cases)
                if (c->case_value == v) error_at(t, "duplicate case value " + std::to_string(v));
            sw->cases.push_back(s.get());
        } else if (sw->default_case) {
            error_at(t, "more than one 'default' in a switch");
            sw = nullptr;
        } else {
            sw->default_case = s.get();
        }
        s->body = at("}") ? make_statement(statement_kind::empty, here().at) : parse_statement();
        return s;
    }
    if (w == "break" || w == "continue") {
        ++pos_;
        bool is_break = w == "break";
        if (is_break ? breakables_ == 0 : loops_ == 0)
            error_at(t, "'" + w + "' is not inside " + (is_break ? "a loop or switch" : "a loop"));
        expect(";");
        return make_statement(is_break ? statement_kind::break_statement : statement_kind::continue_statement,
                              t.at);
    }
    if (w == "goto") {
        ++pos_;
        token name = here();
        auto s = make_statement(statement_kind::goto_statement, t.at);
        s->label = expect_identifier();
        label_use& use = labels_[s->label];
        if (!use.is_used) use.first_use = name.at;
        use.is_used = true;
        expect(";");
        return s;
    }
    auto s = make_statement(statement_kind::expression, t.at);
    s->value = parse_expression();
    expect(";");
    return s;
}

statement_ptr parser::compound_statement(bool new_scope) {
    auto block = make_statement(statement_kind::compound, here().at);
    expect("{");
    if (new_scope) open_scope();
    struct closer {
        parser& p;
        bool active;
        ~closer() {
            if (active) p.close_scope();
        }
    } scope_guard{*this, new_scope};
    while (!at("}")) {
        if (here().kind == token_kind::end) fail("expected '}' at the end of the input");
        if (errors_.at_limit()) throw syntax_error{};
        size_t start = pos_;
        try {
            if (at_declaration())
                local_declaration(block->items);
            else
                block->items.push_back(parse_statement());
        } catch (const syntax_error&) {
            recover();
            if (pos_ == start) ++pos_;
        }
    }
    ++pos_;
    return block;
}

expression_ptr parser::condition(const char* what) {
    expect("(");
    expression_ptr e = truth_value(parse_expression(), what);
    expect(")");
    return e;
}

statement_ptr parser::if_statement() {
    auto s = make_statement(statement_kind::if_statement, here().at);
    ++pos_;
    s->value = condition("the condition of 'if'");
    s->body = parse_statement();
    if (accept_name("else")) s->otherwise = parse_statement();
    return s;
}

statement_ptr parser::while_statement() {
    auto s = make_statement(statement_kind::while_loop, here().at);
    ++pos_;
    s->value = condition("the condition of 'while'");
    inside_loop loop(*this);
    s->body = parse_statement();
    return s;
}

statement_ptr parser::do_statement() {
    auto s = make_statement(statement_kind::do_loop, here().at);
    ++pos_;
    {
        inside_loop loop(*this);
        s->body = parse_statement();
    }
    if (!accept_name("while")) fail("expected 'while' after the body of 'do'");
    s->value = condition("the condition of 'do'");
    expect(";");
    return s;
}

statement_ptr parser::for_statement() {
    auto s = make_statement(statement_kind::for_loop, here().at);
    ++pos_;
    expect("(");
    open_scope();
    struct closer {
        parser& p;
        ~closer() { p.close_scope(); }
    } scope_guard{*this};
    if (at_declaration()) {
        local_declaration(s->items);
    } else {
        if (!at(";")) s->init = parse_expression();
        expect(";");
    }
    if (!at(";")) s->value = truth_value(parse_expression(), "the condition of 'for'");
    expect(";");
    if (!at(")")) s->step = parse_expression();
    expect(")");
    inside_loop loop(*this);
    s->body = parse_statement();
    return s;
}

statement_ptr parser::switch_statement() {
    auto s = make_statement(statement_kind::switch_statement, here().at);
    ++pos_;
    expect("(");
    token at_value = here();
    expression_ptr value = decayed(parse_expression());
    if (!is_integer(value->value_type)) {
        error_at(at_value, "switch on '" + type_name(value->value_type) + "': an integer is needed");
        value = integer_constant(0, types_.int_type(), at_value.at);
    }
    s->value = promoted(std::move(value));
    expect(")");
    // The counts and the switch stay right when a syntax error leaves the body.
    struct inside_switch {
        parser& p;
        inside_switch(parser& owner, statement* sw) : p(owner) {
            p.switches_.push_back(sw);
            ++p.breakables_;
        }
        ~inside_switch() {
            p.switches_.pop_back();
            --p.breakables_;
        }
    } inside(*this, s.get());
    s->body = parse_statement();
    return s;
}

statement_ptr parser::return_statement() {
    auto s = make_statement(statement_kind::return_statement, here().at);
    token word = here();
    ++pos_;
    const type* result = function_->function->object_type->target;
    if (!at(";")) {
        token at_value = here();
        expression_ptr v = parse_expression();
        if (is_void(result)) {
            if (!is_void(v->value_type)) error_at(at_value, "a void function returns no value");
        } else {
            s->value = is_record(result) ? std::move(v) : assigned(std::move(v), result, "return");
            if (s->value && is_record(result) &&
                (!is_record(s->value->value_type) || s->value->value_type->record != result->record))
                error_at(at_value, "returning '" + type_name(s->value->value_type) +
                                       "' from a function returning '" + type_name(result) + "'");
        }
    } else if (!is_void(result)) {
        warning(word.at, "'return' with no value in a function returning '" + type_name(result) + "'");
    }
    expect(";");
    return s;
}

void parser::local_declaration(std::vector<statement_ptr>& out) {
    if (accept_name("_Static_assert")) {
        --pos_;
        external_declaration();
        return;
    }
    specifiers s = declaration_specifiers();
    if (accept(";")) return;
    for (;;) {
        declarator d = parse_declarator(s.base, false, true);
        declare_local(s, d, out);
        if (accept(",")) continue;
        expect(";");
        return;
    }
}

symbol* parser::declare_local(const specifiers& s, declarator& d, std::vector<statement_ptr>& out) {
    auto& names = scopes_.back().names;
    const type* t = d.declared_type;
    auto redefined = [&] {
        auto it = names.find(d.name);
        if (it == names.end()) return false;
        symbol* old = it->second;
        // Block-scope declarations of one external name may repeat.
        bool both_external =
            old->link == linkage::external && (s.storage == specifiers::extern_ || is_function(t));
        if (both_external && compatible(old->object_type, t)) return false;
        error(d.at, "redefinition of '" + d.name + "'");
        return true;
    };
    if (s.storage == specifiers::typedef_) {
        redefined();
        symbol td;
        td.name = d.name;
        td.kind = storage_kind::typedef_name;
        td.object_type = t;
        td.at = d.at;
        return names[d.name] = symbols_.add(std::move(td));
    }
    if (is_function(t) || s.storage == specifiers::extern_) {
        // A declaration of something defined elsewhere, by its name.
        if (s.storage == specifiers::static_) error(d.at, "a function declared in a block cannot be static");
        redefined();
        symbol* outer = scopes_.front().names.count(d.name) ? scopes_.front().names[d.name] : nullptr;
        if (outer && (outer->kind == storage_kind::function || outer->kind == storage_kind::object)) {
            if (!compatible(outer->object_type, t))
                error(d.at, "conflicting types for '" + d.name + "': '" + type_name(t) +
                                "', declared before as '" + type_name(outer->object_type) + "'");
            return names[d.name] = outer;
        }
        symbol e;
        e.name = d.name;
        e.object_type = t;
        e.kind = is_function(t) ? storage_kind::function : storage_kind::object;
        e.link = linkage::external;
        e.at = d.at;
        e.unit = unit_.unit;
        if (at("=")) fail("an 'extern' variable in a block cannot be initialised");
        return names[d.name] = symbols_.add(std::move(e));
    }
    redefined();
    if (is_void(t)) {
        error(d.at, "variable '" + d.name + "' cannot be void");
        t = types_.int_type();
    }
    symbol v;
    v.name = d.name;
    v.object_type = t;
    v.at = d.at;
    v.unit = unit_.unit;
    if (s.storage == specifiers::static_) {
        v.kind = storage_kind::object;
        v.link = linkage::none;
        v.defined = true;
        symbol* made = symbols_.add(std::move(v));
        names[d.name] = made;
        if (accept("=")) {
            made->object_type = initialised_object(t, made->initial, true);
            made->initialised = true;
        }
        if (!is_complete(made->object_type))
            error(d.at,
                  "variable '" + d.name + "' has the incomplete type '" + type_name(made->object_type) + "'");
        unit_.objects.push_back(made);
        return made;
    }
    v.kind = storage_kind::local;
    v.index = static_cast<int>(function_->locals.size());
    symbol* made = symbols_.add(std::move(v));
    function_->locals.push_back(made);
    if (accept("=")) {
        // The name is in scope in its own initialiser, as C has it.
        names[d.name] = made;
        auto init = make_statement(statement_kind::initialise, d.at);
        init->local = made;
        made->object_type = initialised_object(t, init->initial, false);
        init->zero_rest = !is_scalar(made->object_type);
        made->initialised = true;
        out.push_back(std::move(init));
    }
    if (!is_complete(made->object_type))
        error(d.at,
              "variable '" + d.name + "' has the incomplete type '" + type_name(made->object_type) + "'");
    names[d.name] = made;
    return made;
}
