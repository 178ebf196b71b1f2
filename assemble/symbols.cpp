// Labels and constants: their definitions, the values of constants in
// either pass, and the values of expressions.
#include "assemble/passes.h"

symbol* assembler::new_symbol(int line, std::string_view name, bool constant) {
    const char* what = constant ? "constant" : "label";
    if (!is_symbol_name(name)) {
        error(line, name, std::string(what) + " " + in_quotes(name) + " is a register name");
        return nullptr;
    }
    auto [it, fresh] = symbol_index_.try_emplace(std::string(name), symbols_.size());
    if (!fresh) {
        error(line, name,
              std::string("duplicate ") + what + " " + in_quotes(name) + " (first defined " +
                  where(symbols_[it->second].line, line) + ")");
        return nullptr;
    }
    symbol s;
    s.name = name;
    s.constant = constant;
    s.kind = constant ? symbol_kind::constant : symbol_kind::code;
    s.line = line;
    symbols_.push_back(std::move(s));
    return &symbols_.back();
}

void assembler::define_label(int line, std::string_view name) {
    if (symbol* s = new_symbol(line, name, false)) {
        s->value = address_;
        pending_labels_.push_back(symbols_.size() - 1);
    }
}

void assembler::define_constant(int line, std::string_view name, std::string_view expression) {
    if (symbol* s = new_symbol(line, name, true)) {
        s->state = symbol::pending;
        s->expression = expression;
        s->dot = address_;
        evaluate_constant(symbols_.size() - 1, false);
    }
}

void assembler::evaluate_constant(size_t index, bool final) {
    symbol& s = symbols_[index];
    s.state = symbol::evaluating;
    const evaluation e = evaluate(s.expression, s.dot, lookup(final));
    symbol& after = symbols_[index];
    if (e.state == evaluation::known) {
        after.state = symbol::done;
        after.value = e.value;
    } else if (e.state == evaluation::failed) {
        after.state = symbol::failed;
        error_at(after.line, after.expression, e);
    } else {
        after.state = symbol::pending;
    }
}

name_lookup assembler::lookup(bool final) {
    return [this, final](std::string_view name) -> name_value {
        auto it = symbol_index_.find(std::string(name));
        if (it == symbol_index_.end()) {
            if (!final) return {name_value::unknown, 0, {}};
            return {name_value::failed, 0, "undefined name " + in_quotes(name)};
        }
        const size_t index = it->second;
        if (symbols_[index].state == symbol::evaluating) {
            if (!final) return {name_value::unknown, 0, {}};
            return {name_value::failed, 0, "circular definition of " + in_quotes(name)};
        }
        if (symbols_[index].state == symbol::pending) evaluate_constant(index, final);
        const symbol& s = symbols_[index];
        if (s.state == symbol::done) return {name_value::known, s.value, {}};
        if (s.state == symbol::failed) return {name_value::failed, 0, {}};
        return {name_value::unknown, 0, {}};
    };
}

std::optional<int64_t> assembler::first_pass_value(int line, std::string_view text, const std::string& what) {
    const evaluation e = evaluate(text, address_, lookup(false));
    if (e.state == evaluation::known) return e.value;
    if (e.state == evaluation::failed) error_at(line, text, e);
    if (e.state == evaluation::unknown)
        error(line, text, what + " must be known where it stands, from names defined before it");
    return std::nullopt;
}

std::optional<int64_t> assembler::value(const statement& s, std::string_view text) {
    const evaluation e = evaluate(text, s.dot, lookup(true));
    if (e.state == evaluation::known) return e.value;
    error_at(s.line, text, e);
    return std::nullopt;
}
