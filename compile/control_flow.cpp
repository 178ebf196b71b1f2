// Jump threading, unreachable blocks, and the order of the blocks.
#include "compile/control_flow.h"

#include <algorithm>

namespace {

bool ends_with_transfer(const basic_block& b) {
    if (b.code.empty()) return false;
    opcode op = b.code.back().op;
    return op == opcode::jump || op == opcode::branch || op == opcode::jump_table || op == opcode::ret;
}

// A block of nothing but a jump (and source lines): where it leads.
int final_target(const function_code& f, int b) {
    for (int steps = 0; steps < static_cast<int>(f.blocks.size()); ++steps) {
        const basic_block& block = f.blocks[static_cast<size_t>(b)];
        bool only_jump = !block.code.empty() && block.code.back().op == opcode::jump;
        for (size_t k = 0; only_jump && k + 1 < block.code.size(); ++k)
            only_jump = block.code[k].op == opcode::line;
        if (!only_jump) return b;
        int next = block.code.back().targets[0];
        if (next == b) return b;
        b = next;
    }
    return b;
}

}  // namespace

void simplify_control_flow(function_code& f) {
    // Every block ends in a transfer; one that does not (a function's end
    // after a call to exit, say) returns.
    for (basic_block& b : f.blocks)
        if (!ends_with_transfer(b)) {
            instruction r;
            r.op = opcode::ret;
            b.code.push_back(r);
        }
    for (basic_block& b : f.blocks) {
        instruction& last = b.code.back();
        for (int& t : last.targets) t = final_target(f, t);
        if (last.op == opcode::branch && last.targets[0] == last.targets[1]) {
            int t = last.targets[0];
            last = instruction{};
            last.op = opcode::jump;
            last.targets = {t};
        }
    }
    // Reachable blocks, in an order that follows jumps and branches to the
    // first-made of their targets.
    const size_t n = f.blocks.size();
    std::vector<bool> reached(n, false);
    std::vector<int> stack = {0};
    reached[0] = true;
    while (!stack.empty()) {
        int b = stack.back();
        stack.pop_back();
        for (int t : f.blocks[static_cast<size_t>(b)].code.back().targets)
            if (!reached[static_cast<size_t>(t)]) {
                reached[static_cast<size_t>(t)] = true;
                stack.push_back(t);
            }
    }
    std::vector<int> order;
    std::vector<bool> placed(n, false);
    for (size_t seed = 0; seed < n; ++seed) {
        int b = static_cast<int>(seed);
        while (b >= 0 && reached[static_cast<size_t>(b)] && !placed[static_cast<size_t>(b)]) {
            placed[static_cast<size_t>(b)] = true;
            order.push_back(b);
            const instruction& last = f.blocks[static_cast<size_t>(b)].code.back();
            int next = -1;
            if (last.op == opcode::jump) {
                next = last.targets[0];
            } else if (last.op == opcode::branch) {
                for (int t : last.targets)
                    if (!placed[static_cast<size_t>(t)] && (next < 0 || t < next)) next = t;
            }
            b = next;
        }
    }
    std::vector<int> renumbered(n, -1);
    for (size_t k = 0; k < order.size(); ++k) renumbered[static_cast<size_t>(order[k])] = static_cast<int>(k);
    std::vector<basic_block> blocks;
    for (int b : order) blocks.push_back(std::move(f.blocks[static_cast<size_t>(b)]));
    for (basic_block& b : blocks)
        for (int& t : b.code.back().targets) t = renumbered[static_cast<size_t>(t)];
    f.blocks = std::move(blocks);
}
