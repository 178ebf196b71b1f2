// Labels and constants: their definitions, the values of constants in
// either pass, and the values of expressions.
#include <algorithm>

#include "assemble/passes.h"

bool is_local_label(std::string_view name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_local_reference(std::string_view name) {
    return name.size() >= 2 && (name.back() == 'b' || name.back() == 'f') &&
           is_local_label(name.substr(0, name.size() - 1));
}

symbol* assembler::new_symbol(int line, std::string_view name, bool constant) {
    const char* what = constant ? "constant" : "label";
    if (is_local_label(name) && !constant) {
        // Defined again and again: each definition is a symbol of its own,
        // which the references 1b and 1f find by the line they stand on.
        auto& definitions = local_labels_[std::string(name)];
        definitions.push_back({line, symbols_.size()});
        symbol s;
        s.name = std::string(name) + " (local)";
        s.local = true;
        s.line = line;
        symbols_.push_back(std::move(s));
        return &symbols_.back();
    }
    if (!is_identifier(name)) {
        error(line, name,
              std::string(what) + " " + in_quotes(name) +
                  " is not a name (names are letters, digits and '_', " + "not starting with a digit)");
        return nullptr;
    }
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

// Constants that use others are resolved in the order they depend on each
// other, on a stack of their own: an evaluation that meets a constant with no
// value yet names it, which is evaluated first, and the one that needed it
// again after. A chain of constants as long as the source may be is no
// deeper on the machine's stack than one.
void assembler::evaluate_constant(size_t index, bool final) {
    ++round_;
    resolving_ = true;
    std::vector<size_t> waiting = {index};
    while (!waiting.empty()) {
        const size_t next = waiting.back();
        symbol& s = symbols_[next];
        if (s.state != symbol::pending && s.state != symbol::evaluating) {
            waiting.pop_back();
            continue;
        }
        s.state = symbol::evaluating;
        needed_.reset();
        const evaluation e = evaluate(s.expression, s.dot, lookup(final, s.line));
        if (needed_ && e.state != evaluation::failed) {
            waiting.push_back(*needed_);
            continue;
        }
        if (e.state == evaluation::known) {
            s.state = symbol::done;
            s.value = e.value;
        } else if (e.state == evaluation::failed) {
            s.state = symbol::failed;
            error_at(s.line, s.expression, e);
        } else {
            s.state = symbol::pending;
            s.tried = round_;
        }
        waiting.pop_back();
    }
    resolving_ = false;
}

std::optional<size_t> assembler::local_label(std::string_view reference, int line, bool final,
                                             std::string& error) const {
    const std::string number(reference.substr(0, reference.size() - 1));
    const bool backward = reference.back() == 'b';
    auto found = local_labels_.find(number);
    if (found != local_labels_.end()) {
        const auto& definitions = found->second;
        // The last definition on this line or before it, or the first after it.
        auto after = std::upper_bound(definitions.begin(), definitions.end(), line,
                                      [](int l, const local_definition& d) { return l < d.line; });
        if (backward && after != definitions.begin()) return std::prev(after)->symbol;
        if (!backward && after != definitions.end()) return after->symbol;
    }
    if (final || backward)
        error = "no local label " + number + (backward ? " on this line or before it" : " after this line");
    return std::nullopt;
}

name_lookup assembler::lookup(bool final, int line) {
    return [this, final, line](std::string_view name) -> name_value {
        if (is_local_reference(name)) {
            std::string error;
            auto index = local_label(name, line, final, error);
            if (!index) return {error.empty() ? name_value::unknown : name_value::failed, 0, error};
            return {name_value::known, symbols_[*index].value, {}};
        }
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
        if (symbols_[index].state == symbol::pending) {
            if (!resolving_) {
                evaluate_constant(index, final);
            } else {
                // The constant being evaluated waits for this one, unless it
                // has been tried already and is still unknown.
                if (symbols_[index].tried != round_ && !needed_) needed_ = index;
                return {name_value::unknown, 0, {}};
            }
        }
        const symbol& s = symbols_[index];
        if (s.state == symbol::done) return {name_value::known, s.value, {}};
        if (s.state == symbol::failed) return {name_value::failed, 0, {}};
        return {name_value::unknown, 0, {}};
    };
}

std::optional<int64_t> assembler::first_pass_value(int line, std::string_view text, const std::string& what) {
    const evaluation e = evaluate(text, address_, lookup(false, line));
    if (e.state == evaluation::known) return e.value;
    if (e.state == evaluation::failed) error_at(line, text, e);
    if (e.state == evaluation::unknown)
        error(line, text, what + " must be known where it stands, from names defined before it");
    return std::nullopt;
}

std::optional<int64_t> assembler::value(const statement& s, std::string_view text) {
    const evaluation e = evaluate(text, s.dot, lookup(true, s.line));
    if (e.state == evaluation::known) return e.value;
    error_at(s.line, text, e);
    return std::nullopt;
}
