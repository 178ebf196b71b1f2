// What the syntax tree's expressions do without recursion: their depth, and
// their end.
#include "compile/syntax_tree.h"

#include <algorithm>

expression::~expression() {
    std::vector<expression_ptr> pending;
    auto take = [&](expression& e) {
        if (e.a) pending.push_back(std::move(e.a));
        if (e.b) pending.push_back(std::move(e.b));
        if (e.c) pending.push_back(std::move(e.c));
        for (expression_ptr& argument : e.arguments) pending.push_back(std::move(argument));
        e.arguments.clear();
    };
    take(*this);
    while (!pending.empty()) {
        expression_ptr e = std::move(pending.back());
        pending.pop_back();
        take(*e);
    }
}

int tree_depth(expression& root) {
    std::vector<std::pair<expression*, bool>> stack = {{&root, false}};
    while (!stack.empty()) {
        auto [e, children_measured] = stack.back();
        if (e->depth > 0) {
            stack.pop_back();
            continue;
        }
        expression* children[] = {e->a.get(), e->b.get(), e->c.get()};
        if (!children_measured) {
            stack.back().second = true;
            for (expression* child : children)
                if (child && child->depth == 0) stack.push_back({child, false});
            for (const expression_ptr& argument : e->arguments)
                if (argument->depth == 0) stack.push_back({argument.get(), false});
            continue;
        }
        stack.pop_back();
        int deepest = 0;
        for (expression* child : children)
            if (child) deepest = std::max(deepest, child->depth);
        for (const expression_ptr& argument : e->arguments) deepest = std::max(deepest, argument->depth);
        e->depth = deepest + 1;
    }
    return root.depth;
}
