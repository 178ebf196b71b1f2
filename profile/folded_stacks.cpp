// Folding the call contexts into stacks.
#include "profile/folded_stacks.h"

#include <algorithm>
#include <map>

std::string stack_name(const run_profile& profile, uint32_t function) {
    return function < profile.functions.size() ? profile.functions[function].name : "[other]";
}

std::vector<folded_stack> folded_stacks(const run_profile& profile) {
    std::vector<folded_stack> stacks;
    for (uint32_t i = 1; i < profile.contexts.size(); ++i) {
        if (profile.contexts[i].instructions == 0) continue;
        folded_stack stack{{}, profile.contexts[i].instructions};
        for (uint32_t c = i; c != 0; c = profile.contexts[c].parent)
            stack.functions.push_back(profile.contexts[c].function);
        std::reverse(stack.functions.begin(), stack.functions.end());
        stacks.push_back(std::move(stack));
    }
    return stacks;
}

std::string folded_text(const run_profile& profile) {
    std::map<std::string, uint64_t> lines;  // sorted, and equal stacks merged
    for (const folded_stack& stack : folded_stacks(profile)) {
        std::string line;
        for (uint32_t f : stack.functions) line += (line.empty() ? "" : ";") + stack_name(profile, f);
        lines[line] += stack.instructions;
    }
    std::string text;
    for (const auto& [line, count] : lines) text += line + " " + std::to_string(count) + "\n";
    return text;
}
