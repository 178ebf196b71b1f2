// The costs of a profile's functions: the words folded by function, and the
// call contexts walked once for the inclusive counts.
#include "profile/function_costs.h"

#include <algorithm>
#include <map>

namespace {

// Adds to `costs` what the contexts tell: each function's inclusive count,
// and each call edge's, from the outermost contexts of the function (or of
// the edge) on every path.
void add_inclusive(const run_profile& profile, std::vector<function_cost>& costs,
                   std::map<std::pair<uint32_t, uint32_t>, uint64_t>& edge_inclusive) {
    const std::vector<profile_context>& contexts = profile.contexts;
    if (contexts.empty()) return;
    const std::vector<uint64_t> totals = subtree_totals(contexts);
    std::vector<std::vector<uint32_t>> children(contexts.size());
    for (uint32_t i = 1; i < contexts.size(); ++i) children[contexts[i].parent].push_back(i);
    std::vector<uint32_t> on_path(profile.functions.size());
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> edges_on_path;
    // Depth first, each context entered then left.
    struct visit {
        uint32_t context;
        bool leaving;
    };
    std::vector<visit> to_visit{{0, false}};
    while (!to_visit.empty()) {
        const visit v = to_visit.back();
        to_visit.pop_back();
        const profile_context& c = contexts[v.context];
        const uint32_t function = v.context ? c.function : no_profile_function;
        const uint32_t caller = v.context ? contexts[c.parent].function : no_profile_function;
        const bool real = function != no_profile_function;
        const bool edge = real && caller != no_profile_function && c.parent != 0;
        if (v.leaving) {
            if (real) --on_path[function];
            if (edge) --edges_on_path[{caller, function}];
            continue;
        }
        if (real && on_path[function]++ == 0) costs[function].inclusive += totals[v.context];
        if (edge && edges_on_path[{caller, function}]++ == 0)
            edge_inclusive[{caller, function}] += totals[v.context];
        to_visit.push_back({v.context, true});
        for (uint32_t child : children[v.context]) to_visit.push_back({child, false});
    }
}

}  // namespace

std::vector<uint64_t> subtree_totals(const std::vector<profile_context>& contexts) {
    std::vector<uint64_t> totals(contexts.size());
    for (size_t i = contexts.size(); i-- > 0;) {
        totals[i] += contexts[i].instructions;
        if (i > 0) totals[contexts[i].parent] += totals[i];
    }
    return totals;
}

uint32_t function_at(const run_profile& profile, uint32_t address) {
    const auto after = std::upper_bound(profile.functions.begin(), profile.functions.end(), address,
                                        [](uint32_t a, const profile_function& f) { return a < f.start; });
    return after == profile.functions.begin() ? 0
                                              : static_cast<uint32_t>(after - profile.functions.begin()) - 1;
}

std::vector<function_cost> function_costs(const run_profile& profile) {
    std::vector<function_cost> costs(profile.functions.size());
    for (uint32_t f = 0; f < costs.size(); ++f) costs[f].function = f;
    for (const profile_word& word : profile.words) {
        function_cost& cost = costs[function_at(profile, word.address)];
        cost.self += word.executions;
        cost.ferr += word.ferr;
        cost.pferr += word.pferr;
        cost.lerr += word.lerr;
        cost.cycles += word.cycles;
    }
    std::map<std::pair<uint32_t, uint32_t>, uint64_t> edge_inclusive;
    add_inclusive(profile, costs, edge_inclusive);
    for (auto [edge, calls] : profile.calls) {
        auto [caller, callee] = edge;
        if (caller >= costs.size() || callee >= costs.size()) continue;
        costs[callee].calls += calls;
        const auto found = edge_inclusive.find(edge);
        const uint64_t inclusive = found != edge_inclusive.end() ? found->second : 0;
        costs[callee].callers.push_back({caller, calls, inclusive});
        costs[caller].callees.push_back({callee, calls, inclusive});
    }
    const auto by_calls = [](const call_edge& a, const call_edge& b) {
        return a.calls != b.calls ? a.calls > b.calls : a.function < b.function;
    };
    for (function_cost& cost : costs) {
        std::sort(cost.callers.begin(), cost.callers.end(), by_calls);
        std::sort(cost.callees.begin(), cost.callees.end(), by_calls);
    }
    std::erase_if(costs, [](const function_cost& c) {
        return c.self == 0 && c.inclusive == 0 && c.calls == 0 && c.ferr == 0 && c.lerr == 0 &&
               c.callees.empty();
    });
    std::stable_sort(costs.begin(), costs.end(),
                     [](const function_cost& a, const function_cost& b) { return a.self > b.self; });
    return costs;
}
