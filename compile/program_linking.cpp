// Which definitions the program needs, and their labels.
#include "compile/program_linking.h"

#include <map>

#include "isa/symbol_map.h"

namespace {

struct definition {
    symbol* sym = nullptr;
    const function_definition* function = nullptr;  // null for an object
};

bool defines_object(const symbol* s) {
    return s->kind == storage_kind::object && (s->defined || s->initialised || s->tentative);
}

class linker {
public:
    linker(std::vector<translation_unit>& units, const std::set<std::string>& outside,
           const std::set<std::string>& builtins, diagnostics& errors)
        : units_(units), outside_(outside), builtins_(builtins), errors_(errors) {}

    linked_program run() {
        collect_definitions();
        auto main_it = by_name_.find("main");
        if (main_it == by_name_.end() || !main_it->second.function || main_it->second.sym->unit != 0) {
            errors_.error({0, 1, 0}, "the program defines no function 'main'");
            return {};
        }
        reach(main_it->second, {});
        while (!pending_.empty()) {
            definition d = pending_.back();
            pending_.pop_back();
            if (d.function)
                walk_statement(*d.function->body);
            else
                for (const initial_word& w : d.sym->initial) walk_expression(*w.value);
        }
        assign_labels();
        return std::move(result_);
    }

private:
    void collect_definitions() {
        for (translation_unit& u : units_) {
            for (const auto& f : u.functions) {
                symbol* s = f->function;
                if (s->link == linkage::external) {
                    if (!by_name_.count(s->name)) by_name_[s->name] = {s, f.get()};
                } else {
                    local_functions_[s] = f.get();
                }
            }
            for (symbol* o : u.objects) {
                if (!defines_object(o)) continue;
                if (o->link == linkage::external && !by_name_.count(o->name))
                    by_name_[o->name] = {o, nullptr};
            }
        }
    }

    // The definition behind a use of `s`, or none (reported) when there is none.
    void refer(symbol* s, source_position at) {
        if (s->kind == storage_kind::function || s->kind == storage_kind::object) {
            if (s->link == linkage::external) {
                auto it = by_name_.find(s->name);
                if (it != by_name_.end()) {
                    reach(it->second, at);
                } else if (!outside_.count(s->name) && !undefined_.count(s->name)) {
                    undefined_.insert(s->name);
                    errors_.error(at, "undefined reference to '" + s->name + "'");
                }
                return;
            }
            if (s->kind == storage_kind::function) {
                auto it = local_functions_.find(s);
                if (it == local_functions_.end()) {
                    if (!undefined_.count(s->name))
                        errors_.error(at, "static function '" + s->name + "' is not defined");
                    undefined_.insert(s->name);
                    return;
                }
                reach({s, it->second}, at);
                return;
            }
            reach({s, nullptr}, at);
        }
    }

    void reach(const definition& d, source_position) {
        if (!reached_.insert(d.sym).second) return;
        if (d.function)
            result_.functions.push_back(d.function);
        else
            result_.objects.push_back(d.sym);
        pending_.push_back(d);
    }

    void refer_library(const std::string& name, source_position at) {
        auto it = by_name_.find(name);
        if (it != by_name_.end()) reach(it->second, at);
    }

    void walk_expression(const expression& e) {
        switch (e.kind) {
            case expression_kind::variable:
            case expression_kind::string_literal: refer(e.target, e.at); break;
            case expression_kind::call: {
                const expression& callee = *e.a;
                bool builtin = callee.kind == expression_kind::address_of &&
                               callee.a->kind == expression_kind::variable &&
                               callee.a->target->kind == storage_kind::function &&
                               builtins_.count(callee.a->target->name);
                if (!builtin) walk_expression(callee);
                for (const expression_ptr& a : e.arguments) walk_expression(*a);
                return;
            }
            case expression_kind::convert:
                if (e.conversion == conversion_kind::unsigned_to_float) refer_library("__utof", e.at);
                if (e.conversion == conversion_kind::float_to_unsigned) refer_library("__ftou", e.at);
                break;
            case expression_kind::compound:
                if (is_floating(e.operation_type) && is_integer(e.value_type) && e.value_type->is_unsigned) {
                    refer_library("__utof", e.at);
                    refer_library("__ftou", e.at);
                }
                break;
            default: break;
        }
        if (e.a) walk_expression(*e.a);
        if (e.b) walk_expression(*e.b);
        if (e.c) walk_expression(*e.c);
        for (const expression_ptr& a : e.arguments) walk_expression(*a);
    }

    void walk_statement(const statement& s) {
        if (s.value) walk_expression(*s.value);
        if (s.init) walk_expression(*s.init);
        if (s.step) walk_expression(*s.step);
        if (s.body) walk_statement(*s.body);
        if (s.otherwise) walk_statement(*s.otherwise);
        for (const statement_ptr& item : s.items) walk_statement(*item);
        for (const initial_word& w : s.initial) walk_expression(*w.value);
    }

    // Labels: each external name the label of its definition (its own name
    // where free), then the others, each made unique; in the order reached,
    // so that a program always gets the same labels.
    void assign_labels() {
        std::set<std::string> taken = outside_;
        auto fresh = [&](const std::string& name) {
            std::string label = name;
            for (int n = 1; !is_symbol_name(label) || taken.count(label); ++n)
                label = name + "_" + std::to_string(n);
            taken.insert(label);
            return label;
        };
        std::vector<symbol*> order;
        for (const function_definition* f : result_.functions) order.push_back(f->function);
        for (symbol* o : result_.objects) order.push_back(o);
        for (symbol* s : order)
            if (s->link == linkage::external && is_symbol_name(s->name) && !taken.count(s->name)) {
                s->label = s->name;
                taken.insert(s->name);
            }
        for (symbol* s : order)
            if (s->link == linkage::external && s->label.empty()) s->label = fresh(s->name);
        for (symbol* s : order)
            if (s->link != linkage::external) s->label = fresh(s->name);
        relabel_declarations();
    }

    // Declarations that are not definitions (prototypes, extern objects)
    // live only in the expressions that use them.
    void relabel_declarations() {
        for (translation_unit& u : units_) {
            for (const auto& f : u.functions) relabel(*f->body);
            for (symbol* o : u.objects)
                for (const initial_word& w : o->initial) relabel(*w.value);
        }
    }
    void relabel(const statement& s) {
        if (s.value) relabel(*s.value);
        if (s.init) relabel(*s.init);
        if (s.step) relabel(*s.step);
        if (s.body) relabel(*s.body);
        if (s.otherwise) relabel(*s.otherwise);
        for (const statement_ptr& item : s.items) relabel(*item);
        for (const initial_word& w : s.initial) relabel(*w.value);
    }
    void relabel(const expression& e) {
        if (e.target && e.target->link == linkage::external &&
            (e.target->kind == storage_kind::function || e.target->kind == storage_kind::object)) {
            auto it = by_name_.find(e.target->name);
            e.target->label = it != by_name_.end() ? it->second.sym->label : e.target->name;
        }
        if (e.a) relabel(*e.a);
        if (e.b) relabel(*e.b);
        if (e.c) relabel(*e.c);
        for (const expression_ptr& a : e.arguments) relabel(*a);
    }

    std::vector<translation_unit>& units_;
    const std::set<std::string>& outside_;
    const std::set<std::string>& builtins_;
    diagnostics& errors_;
    std::map<std::string, definition> by_name_;
    std::map<const symbol*, const function_definition*> local_functions_;
    std::set<symbol*> reached_;
    std::set<std::string> undefined_;
    std::vector<definition> pending_;
    linked_program result_;
};

}  // namespace

linked_program link_units(std::vector<translation_unit>& units, const std::set<std::string>& outside,
                          const std::set<std::string>& builtins, diagnostics& errors) {
    return linker(units, outside, builtins, errors).run();
}

std::set<std::string> builtins_in_use(const std::vector<translation_unit>& units,
                                      const std::set<std::string>& builtins) {
    std::set<std::string> in_use = builtins;
    if (!units.empty())
        for (const auto& f : units[0].functions)
            if (f->function->link == linkage::external) in_use.erase(f->function->name);
    return in_use;
}
