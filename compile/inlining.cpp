// The inliner, on the intermediate code before registers are allocated.
#include "compile/inlining.h"

#include <map>

#include "compile/control_flow.h"
#include "compile/register_allocation.h"
#include "compile/target_registers.h"

namespace {

// A callee of at most this many instructions is inlined; a caller stops
// taking more at this size.
constexpr int callee_limit = 60;
constexpr int caller_limit = 3000;

int size(const function_code& f) {
    int n = 0;
    for (const basic_block& b : f.blocks)
        for (const instruction& i : b.code) n += i.op != opcode::line;
    return n;
}

// Replaces the reads of `from` in `i` by `to`.
void rename_uses(instruction& i, int from, int to) {
    std::vector<int> uses, defs;
    instruction_registers(i, uses, defs);
    for (int u : uses) {
        if (u != from) continue;
        if (i.a == from) i.a = to;
        if (i.b == from && !(i.op == opcode::branch && i.immediate)) i.b = to;
        for (int& r : i.uses)
            if (r == from) r = to;
        break;
    }
}

bool defines(const instruction& i, int r) {
    std::vector<int> uses, defs;
    instruction_registers(i, uses, defs);
    for (int d : defs)
        if (d == r) return true;
    return false;
}

class inliner {
public:
    explicit inliner(std::vector<function_code>& functions) : functions_(functions) {
        for (size_t i = 0; i < functions.size(); ++i) by_label_[functions[i].label] = i;
    }

    void run() {
        for (size_t i = 0; i < functions_.size(); ++i) visit(i);
    }

private:
    // Callees first, so that what is inlined has had its own calls inlined.
    void visit(size_t f) {
        if (state_[f] != 0) return;
        state_[f] = 1;
        for (const basic_block& b : functions_[f].blocks)
            for (const instruction& i : b.code)
                if (i.op == opcode::call && by_label_.count(i.symbol)) visit(by_label_[i.symbol]);
        inline_into(functions_[f]);
        state_[f] = 2;
    }

    const function_code* candidate(const function_code& caller, const instruction& call) {
        if (call.op != opcode::call || call.symbol.empty()) return nullptr;
        auto it = by_label_.find(call.symbol);
        if (it == by_label_.end()) return nullptr;
        const function_code& callee = functions_[it->second];
        if (&callee == &caller || state_[it->second] != 2 || !callee.inlinable) return nullptr;
        if (size(callee) > callee_limit || size(caller) + size(callee) > caller_limit) return nullptr;
        return &callee;
    }

    void inline_into(function_code& f) {
        bool changed = false;
        for (size_t b = 0; b < f.blocks.size(); ++b) {
            for (size_t k = 0; k < f.blocks[b].code.size(); ++k) {
                const function_code* callee = candidate(f, f.blocks[b].code[k]);
                if (callee && inline_call(f, b, k, *callee)) {
                    changed = true;
                    break;  // the block's rest is now a block of its own, further on
                }
            }
        }
        if (changed) simplify_control_flow(f);
    }

    bool inline_call(function_code& f, size_t b, size_t k, const function_code& callee) {
        std::vector<instruction> code = std::move(f.blocks[b].code);
        const instruction call = code[k];
        // The argument copies just before the call: the registers they fill
        // stand for the values copied.
        std::map<int, int> argument;
        std::vector<bool> removed(code.size(), false);
        for (int r : call.uses) {
            bool found = false;
            for (size_t j = k; j-- > 0;) {
                if (code[j].op == opcode::copy && code[j].d == r) {
                    argument[r] = code[j].a;
                    removed[j] = true;
                    found = true;
                    break;
                }
                if (defines(code[j], r)) break;
            }
            if (!found) {
                f.blocks[b].code = std::move(code);
                return false;
            }
        }
        const int shift = f.registers - first_virtual;
        f.registers += callee.registers - first_virtual;
        const int first_slot = static_cast<int>(f.slots.size());
        f.slots.insert(f.slots.end(), callee.slots.begin(), callee.slots.end());
        const int first_block = static_cast<int>(f.blocks.size());
        const int continuation = first_block + static_cast<int>(callee.blocks.size());
        const int depth = f.blocks[b].loop_depth;
        // The result registers: fresh ones, read after the call where a1 and a2 were.
        const int results[2] = {f.registers++, f.registers++};
        std::vector<instruction> before, after;
        for (size_t j = 0; j < k; ++j)
            if (!removed[j]) before.push_back(std::move(code[j]));
        bool renaming[2] = {true, true};
        for (size_t j = k + 1; j < code.size(); ++j) {
            instruction i = std::move(code[j]);
            for (int w = 0; w < 2; ++w) {
                int r = target::first_argument + w;
                if (!renaming[w]) continue;
                rename_uses(i, r, results[w]);
                if (defines(i, r)) renaming[w] = false;
            }
            after.push_back(std::move(i));
        }
        instruction enter;
        enter.op = opcode::jump;
        enter.targets = {first_block};
        before.push_back(enter);
        f.blocks[b].code = std::move(before);

        for (size_t cb = 0; cb < callee.blocks.size(); ++cb) {
            basic_block copy = callee.blocks[cb];
            copy.loop_depth += depth;
            std::vector<bool> written(target::register_count, false);
            for (instruction& i : copy.code) {
                auto shifted = [&](int& r) {
                    if (r >= first_virtual) r += shift;
                };
                if (i.d >= 0) shifted(i.d);
                shifted(i.a);
                if (i.b >= 0) shifted(i.b);
                if (i.slot >= 0) i.slot += first_slot;
                for (int& t : i.targets) t += first_block;
                if (cb == 0) {
                    // The arguments, read at the entry before anything writes their registers.
                    for (auto [r, value] : argument)
                        if (!written[static_cast<size_t>(r)]) rename_uses(i, r, value);
                    std::vector<int> uses, defs;
                    instruction_registers(i, uses, defs);
                    for (int d : defs)
                        if (d >= 0 && d < target::register_count) written[static_cast<size_t>(d)] = true;
                }
            }
            instruction& last = copy.code.back();
            if (last.op == opcode::ret) {
                // What the return hands over goes to the result registers.
                for (int r : last.uses) {
                    for (size_t j = copy.code.size() - 1; j-- > 0;)
                        if (defines(copy.code[j], r)) {
                            if (copy.code[j].d == r) copy.code[j].d = results[r - target::first_argument];
                            break;
                        }
                }
                last = instruction{};
                last.op = opcode::jump;
                last.targets = {continuation};
            }
            f.blocks.push_back(std::move(copy));
        }
        basic_block rest;
        rest.loop_depth = depth;
        rest.code = std::move(after);
        f.blocks.push_back(std::move(rest));
        f.makes_calls = f.makes_calls || callee.makes_calls;
        f.outgoing_words = std::max(f.outgoing_words, callee.outgoing_words);
        return true;
    }

    std::vector<function_code>& functions_;
    std::map<std::string, size_t> by_label_;
    std::map<size_t, int> state_;  // 1 while its callees are visited, 2 when done
};

}  // namespace

void inline_small_functions(std::vector<function_code>& functions) { inliner(functions).run(); }

std::set<std::string> functions_in_use(const std::vector<function_code>& functions,
                                       const std::set<std::string>& data_labels) {
    std::map<std::string, const function_code*> by_label;
    for (const function_code& f : functions) by_label[f.label] = &f;
    std::set<std::string> used;
    std::vector<std::string> pending(data_labels.begin(), data_labels.end());
    pending.push_back("main");
    while (!pending.empty()) {
        std::string label = pending.back();
        pending.pop_back();
        auto it = by_label.find(label);
        if (it == by_label.end() || !used.insert(label).second) continue;
        for (const basic_block& b : it->second->blocks)
            for (const instruction& i : b.code)
                if ((i.op == opcode::call || i.op == opcode::address) && !i.symbol.empty())
                    pending.push_back(i.symbol);
    }
    return used;
}
