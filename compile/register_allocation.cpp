// Iterated register coalescing, as Appel's "Modern Compiler Implementation"
// gives it: build the interference graph from liveness; simplify, coalesce,
// freeze and spill by worklists; pop the stack to colour; on actual spills
// rewrite and start again.
#include "compile/register_allocation.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "compile/target_registers.h"

namespace {

constexpr int color_count = 59;  // r1 to r30 and r32 to r60

// Registers that take part: the allocatable machine registers and the virtual ones.
bool in_graph(int r) { return r >= first_virtual || (r >= 0 && r < first_virtual && target::allocatable(r)); }

std::vector<int> successors(const basic_block& b) {
    if (b.code.empty()) return {};
    const instruction& last = b.code.back();
    switch (last.op) {
        case opcode::jump:
        case opcode::branch:
        case opcode::jump_table: return last.targets;
        default: return {};
    }
}

class bitset {
public:
    explicit bitset(size_t n = 0) : words_((n + 63) / 64, 0) {}
    void set(size_t i) { words_[i / 64] |= uint64_t{1} << (i % 64); }
    void reset(size_t i) { words_[i / 64] &= ~(uint64_t{1} << (i % 64)); }
    bool test(size_t i) const { return (words_[i / 64] >> (i % 64)) & 1; }
    // this |= other; true if anything changed.
    bool unite(const bitset& other) {
        bool changed = false;
        for (size_t w = 0; w < words_.size(); ++w) {
            uint64_t n = words_[w] | other.words_[w];
            changed |= n != words_[w];
            words_[w] = n;
        }
        return changed;
    }
    template <typename F>
    void each(F f) const {
        for (size_t w = 0; w < words_.size(); ++w)
            for (uint64_t bits = words_[w]; bits; bits &= bits - 1)
                f(static_cast<int>(w * 64 + static_cast<size_t>(__builtin_ctzll(bits))));
    }

private:
    std::vector<uint64_t> words_;
};

struct liveness {
    std::vector<bitset> live_out;
};

liveness analyse(const function_code& f) {
    const size_t n = static_cast<size_t>(f.registers);
    const size_t blocks = f.blocks.size();
    std::vector<bitset> use(blocks, bitset(n)), def(blocks, bitset(n));
    std::vector<int> u, d;
    for (size_t b = 0; b < blocks; ++b) {
        for (const instruction& i : f.blocks[b].code) {
            instruction_registers(i, u, d);
            for (int r : u)
                if (in_graph(r) && !def[b].test(static_cast<size_t>(r))) use[b].set(static_cast<size_t>(r));
            for (int r : d)
                if (in_graph(r)) def[b].set(static_cast<size_t>(r));
        }
    }
    liveness l;
    l.live_out.assign(blocks, bitset(n));
    std::vector<bitset> live_in = use;
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t b = blocks; b-- > 0;) {
            for (int s : successors(f.blocks[b]))
                changed |= l.live_out[b].unite(live_in[static_cast<size_t>(s)]);
            // in = use | (out - def)
            bitset in = l.live_out[b];
            def[b].each([&](int r) { in.reset(static_cast<size_t>(r)); });
            in.unite(use[b]);
            changed |= live_in[b].unite(in);
        }
    }
    return l;
}

bool has_effect(const instruction& i) {
    switch (i.op) {
        case opcode::store:
        case opcode::get:
        case opcode::put:
        case opcode::call:
        case opcode::line:
        case opcode::jump:
        case opcode::branch:
        case opcode::jump_table:
        case opcode::ret: return true;
        default: return false;
    }
}

class allocator {
public:
    explicit allocator(function_code& f) : f_(f) {}

    // True when every node found a colour.
    bool run() {
        n_ = static_cast<size_t>(f_.registers);
        reset();
        build();
        make_worklists();
        while (!simplify_.empty() || !moves_.empty() || !freeze_.empty() || !spill_.empty()) {
            if (!simplify_.empty())
                simplify();
            else if (!moves_.empty())
                coalesce();
            else if (!freeze_.empty())
                freeze();
            else
                select_spill();
        }
        assign_colors();
        if (!spilled_.empty()) {
            rewrite_spills();
            return false;
        }
        rewrite_registers();
        return true;
    }

    std::unordered_set<int> no_spill;  // made by earlier spills: too short to spill again

private:
    enum state : uint8_t {
        initial,
        precolored,
        in_simplify,
        in_freeze,
        in_spill,
        spilled,
        coalesced,
        colored,
        selected
    };
    struct move {
        int dst, src;
        enum { worklist, active, coalesced_move, constrained, frozen } where = worklist;
    };

    void reset() {
        state_.assign(n_, initial);
        adjacency_.assign(n_, {});
        degree_.assign(n_, 0);
        move_list_.assign(n_, {});
        alias_.assign(n_, -1);
        color_.assign(n_, -1);
        cost_.assign(n_, 0.0);
        edges_.clear();
        moves_all_.clear();
        simplify_.clear();
        freeze_.clear();
        spill_.clear();
        spilled_.clear();
        moves_.clear();
        active_.clear();
        stack_.clear();
        for (int r = 1; r < first_virtual; ++r) {
            if (!in_graph(r)) continue;
            state_[static_cast<size_t>(r)] = precolored;
            color_[static_cast<size_t>(r)] = r;
            degree_[static_cast<size_t>(r)] = 1 << 30;
        }
    }

    static uint64_t key(int a, int b) {
        if (a > b) std::swap(a, b);
        return static_cast<uint64_t>(a) << 32 | static_cast<uint32_t>(b);
    }
    bool adjacent(int a, int b) const { return edges_.count(key(a, b)) > 0; }
    void add_edge(int a, int b) {
        if (a == b || adjacent(a, b)) return;
        edges_.insert(key(a, b));
        if (state_[static_cast<size_t>(a)] != precolored) {
            adjacency_[static_cast<size_t>(a)].push_back(b);
            ++degree_[static_cast<size_t>(a)];
        }
        if (state_[static_cast<size_t>(b)] != precolored) {
            adjacency_[static_cast<size_t>(b)].push_back(a);
            ++degree_[static_cast<size_t>(b)];
        }
    }

    static bool is_move(const instruction& i) {
        return i.op == opcode::copy && in_graph(i.d) && in_graph(i.a) && i.d != i.a;
    }

    void build() {
        liveness l = analyse(f_);
        std::vector<int> u, d;
        for (size_t b = 0; b < f_.blocks.size(); ++b) {
            bitset live = l.live_out[b];
            double weight = 1;
            for (int k = 0; k < std::min(f_.blocks[b].loop_depth, 6); ++k) weight *= 8;
            const auto& code = f_.blocks[b].code;
            for (size_t k = code.size(); k-- > 0;) {
                const instruction& i = code[k];
                instruction_registers(i, u, d);
                for (int r : u)
                    if (in_graph(r)) cost_[static_cast<size_t>(r)] += weight;
                for (int r : d)
                    if (in_graph(r)) cost_[static_cast<size_t>(r)] += weight;
                if (is_move(i)) {
                    live.reset(static_cast<size_t>(i.a));
                    int m = static_cast<int>(moves_all_.size());
                    moves_all_.push_back({i.d, i.a});
                    move_list_[static_cast<size_t>(i.d)].push_back(m);
                    move_list_[static_cast<size_t>(i.a)].push_back(m);
                    moves_.insert(m);
                }
                for (int r : d) {
                    if (!in_graph(r)) continue;
                    live.set(static_cast<size_t>(r));
                }
                for (int r : d) {
                    if (!in_graph(r)) continue;
                    live.each([&](int l2) { add_edge(l2, r); });
                }
                for (int r : d)
                    if (in_graph(r)) live.reset(static_cast<size_t>(r));
                for (int r : u)
                    if (in_graph(r)) live.set(static_cast<size_t>(r));
            }
        }
    }

    std::vector<int> node_moves(int n) const {
        std::vector<int> result;
        for (int m : move_list_[static_cast<size_t>(n)])
            if (active_.count(m) || moves_.count(m)) result.push_back(m);
        return result;
    }
    bool move_related(int n) const { return !node_moves(n).empty(); }

    std::vector<int> adjacent_nodes(int n) const {
        std::vector<int> result;
        for (int a : adjacency_[static_cast<size_t>(n)]) {
            state s = state_[static_cast<size_t>(a)];
            if (s != selected && s != coalesced) result.push_back(a);
        }
        return result;
    }

    void make_worklists() {
        for (int v = first_virtual; v < static_cast<int>(n_); ++v) {
            if (degree_[static_cast<size_t>(v)] >= color_count) {
                state_[static_cast<size_t>(v)] = in_spill;
                spill_.insert(v);
            } else if (move_related(v)) {
                state_[static_cast<size_t>(v)] = in_freeze;
                freeze_.insert(v);
            } else {
                state_[static_cast<size_t>(v)] = in_simplify;
                simplify_.insert(v);
            }
        }
    }

    void simplify() {
        int n = *simplify_.begin();
        simplify_.erase(simplify_.begin());
        stack_.push_back(n);
        state_[static_cast<size_t>(n)] = selected;
        for (int m : adjacent_nodes(n)) decrement_degree(m);
    }

    void decrement_degree(int m) {
        if (state_[static_cast<size_t>(m)] == precolored) return;
        int d = degree_[static_cast<size_t>(m)]--;
        if (d != color_count) return;
        std::vector<int> nodes = adjacent_nodes(m);
        nodes.push_back(m);
        enable_moves(nodes);
        spill_.erase(m);
        if (move_related(m)) {
            state_[static_cast<size_t>(m)] = in_freeze;
            freeze_.insert(m);
        } else {
            state_[static_cast<size_t>(m)] = in_simplify;
            simplify_.insert(m);
        }
    }

    void enable_moves(const std::vector<int>& nodes) {
        for (int n : nodes)
            for (int m : node_moves(n))
                if (active_.count(m)) {
                    active_.erase(m);
                    moves_.insert(m);
                }
    }

    void add_to_worklist(int u) {
        if (state_[static_cast<size_t>(u)] != precolored && !move_related(u) &&
            degree_[static_cast<size_t>(u)] < color_count) {
            freeze_.erase(u);
            state_[static_cast<size_t>(u)] = in_simplify;
            simplify_.insert(u);
        }
    }

    bool ok(int t, int r) const {
        return degree_[static_cast<size_t>(t)] < color_count ||
               state_[static_cast<size_t>(t)] == precolored || adjacent(t, r);
    }

    bool conservative(const std::vector<int>& nodes) const {
        int k = 0;
        for (int n : nodes)
            if (degree_[static_cast<size_t>(n)] >= color_count) ++k;
        return k < color_count;
    }

    int alias(int n) const {
        while (state_[static_cast<size_t>(n)] == coalesced) n = alias_[static_cast<size_t>(n)];
        return n;
    }

    void coalesce() {
        int m = *moves_.begin();
        moves_.erase(moves_.begin());
        int x = alias(moves_all_[static_cast<size_t>(m)].dst);
        int y = alias(moves_all_[static_cast<size_t>(m)].src);
        int u = x, v = y;
        if (state_[static_cast<size_t>(y)] == precolored) std::swap(u, v);
        if (u == v) {
            add_to_worklist(u);
        } else if (state_[static_cast<size_t>(v)] == precolored || adjacent(u, v)) {
            add_to_worklist(u);
            add_to_worklist(v);
        } else {
            bool can = false;
            if (state_[static_cast<size_t>(u)] == precolored) {
                can = true;
                for (int t : adjacent_nodes(v)) can = can && ok(t, u);
            } else {
                std::vector<int> nodes = adjacent_nodes(u);
                for (int t : adjacent_nodes(v))
                    if (std::find(nodes.begin(), nodes.end(), t) == nodes.end()) nodes.push_back(t);
                can = conservative(nodes);
            }
            if (can) {
                combine(u, v);
                add_to_worklist(u);
            } else {
                active_.insert(m);
            }
        }
    }

    void combine(int u, int v) {
        if (state_[static_cast<size_t>(v)] == in_freeze)
            freeze_.erase(v);
        else
            spill_.erase(v);
        state_[static_cast<size_t>(v)] = coalesced;
        alias_[static_cast<size_t>(v)] = u;
        auto& list = move_list_[static_cast<size_t>(u)];
        for (int m : move_list_[static_cast<size_t>(v)]) list.push_back(m);
        cost_[static_cast<size_t>(u)] += cost_[static_cast<size_t>(v)];
        if (no_spill.count(v)) no_spill.insert(u);
        enable_moves({v});
        for (int t : adjacent_nodes(v)) {
            add_edge(t, u);
            decrement_degree(t);
        }
        if (degree_[static_cast<size_t>(u)] >= color_count && state_[static_cast<size_t>(u)] == in_freeze) {
            freeze_.erase(u);
            state_[static_cast<size_t>(u)] = in_spill;
            spill_.insert(u);
        }
    }

    void freeze() {
        int u = *freeze_.begin();
        freeze_.erase(freeze_.begin());
        state_[static_cast<size_t>(u)] = in_simplify;
        simplify_.insert(u);
        freeze_moves(u);
    }

    void freeze_moves(int u) {
        for (int m : node_moves(u)) {
            int x = moves_all_[static_cast<size_t>(m)].dst, y = moves_all_[static_cast<size_t>(m)].src;
            int v = alias(y) == alias(u) ? alias(x) : alias(y);
            active_.erase(m);
            moves_.erase(m);
            if (!move_related(v) && degree_[static_cast<size_t>(v)] < color_count &&
                state_[static_cast<size_t>(v)] == in_freeze) {
                freeze_.erase(v);
                state_[static_cast<size_t>(v)] = in_simplify;
                simplify_.insert(v);
            }
        }
    }

    void select_spill() {
        int best = -1;
        double best_priority = 0;
        for (int n : spill_) {
            double priority = no_spill.count(n)
                                  ? 1e30
                                  : cost_[static_cast<size_t>(n)] / (degree_[static_cast<size_t>(n)] + 1);
            if (best < 0 || priority < best_priority) {
                best = n;
                best_priority = priority;
            }
        }
        spill_.erase(best);
        state_[static_cast<size_t>(best)] = in_simplify;
        simplify_.insert(best);
        freeze_moves(best);
    }

    void assign_colors() {
        // Caller-saved registers cost nothing to use; saved ones a store and a load.
        static const std::vector<int> order = [] {
            std::vector<int> o;
            for (int r = target::first_temporary; r < target::scratch; ++r) o.push_back(r);
            for (int r = target::first_argument; r < target::first_temporary; ++r) o.push_back(r);
            for (int r = target::first_saved; r <= target::last_saved; ++r) o.push_back(r);
            return o;
        }();
        while (!stack_.empty()) {
            int n = stack_.back();
            stack_.pop_back();
            std::set<int> taken;
            for (int w : adjacency_[static_cast<size_t>(n)]) {
                int a = alias(w);
                state s = state_[static_cast<size_t>(a)];
                if (s == colored || s == precolored) taken.insert(color_[static_cast<size_t>(a)]);
            }
            int chosen = -1;
            // A colour that a copy partner already has makes the copy go away.
            for (int m : move_list_[static_cast<size_t>(n)]) {
                int other = alias(moves_all_[static_cast<size_t>(m)].dst) == n
                                ? alias(moves_all_[static_cast<size_t>(m)].src)
                                : alias(moves_all_[static_cast<size_t>(m)].dst);
                int c = color_[static_cast<size_t>(other)];
                state s = state_[static_cast<size_t>(other)];
                if ((s == colored || s == precolored) && c > 0 && !taken.count(c)) {
                    chosen = c;
                    break;
                }
            }
            for (size_t k = 0; chosen < 0 && k < order.size(); ++k)
                if (!taken.count(order[k])) chosen = order[k];
            if (chosen < 0) {
                state_[static_cast<size_t>(n)] = spilled;
                spilled_.push_back(n);
            } else {
                state_[static_cast<size_t>(n)] = colored;
                color_[static_cast<size_t>(n)] = chosen;
            }
        }
        for (int v = first_virtual; v < static_cast<int>(n_); ++v)
            if (state_[static_cast<size_t>(v)] == coalesced)
                color_[static_cast<size_t>(v)] = color_[static_cast<size_t>(alias(v))];
    }

    void rewrite_spills() {
        std::vector<int> slot(n_, -1);
        for (int v : spilled_) {
            slot[static_cast<size_t>(v)] = static_cast<int>(f_.slots.size());
            f_.slots.push_back({1});
        }
        for (basic_block& b : f_.blocks) {
            std::vector<instruction> out;
            for (instruction& i : b.code) {
                std::vector<instruction> after;
                auto reload = [&](int& r) {
                    if (r < first_virtual || slot[static_cast<size_t>(r)] < 0) return;
                    instruction l;
                    l.op = opcode::load;
                    l.d = f_.registers++;
                    l.a = target::stack_pointer;
                    l.slot = slot[static_cast<size_t>(r)];
                    no_spill.insert(l.d);
                    r = l.d;
                    out.push_back(l);
                };
                auto spill_def = [&](int& r) {
                    if (r < first_virtual || slot[static_cast<size_t>(r)] < 0) return;
                    instruction s;
                    s.op = opcode::store;
                    s.a = target::stack_pointer;
                    s.b = f_.registers++;
                    s.slot = slot[static_cast<size_t>(r)];
                    no_spill.insert(s.b);
                    r = s.b;
                    after.push_back(s);
                };
                if (i.op != opcode::line && i.op != opcode::call && i.op != opcode::ret) {
                    bool reads_a = i.op != opcode::constant && i.op != opcode::address &&
                                   i.op != opcode::get && i.op != opcode::jump && i.op != opcode::put;
                    if (reads_a) reload(i.a);
                    if (i.b >= 0 && !(i.op == opcode::branch && i.immediate)) reload(i.b);
                    if (i.d >= 0) spill_def(i.d);
                }
                out.push_back(std::move(i));
                for (instruction& s : after) out.push_back(std::move(s));
            }
            b.code = std::move(out);
        }
    }

    void rewrite_registers() {
        auto color_of = [&](int r) { return r >= first_virtual ? color_[static_cast<size_t>(r)] : r; };
        std::set<int> saved;
        for (basic_block& b : f_.blocks) {
            std::vector<instruction> out;
            for (instruction& i : b.code) {
                if (i.d >= 0) i.d = color_of(i.d);
                i.a = color_of(i.a);
                if (i.b >= 0) i.b = color_of(i.b);
                if (i.op == opcode::copy && i.d == i.a) continue;
                if (i.d >= 0 && target::callee_saved(i.d)) saved.insert(i.d);
                out.push_back(std::move(i));
            }
            b.code = std::move(out);
        }
        f_.saved_registers.assign(saved.begin(), saved.end());
        f_.registers = first_virtual;
    }

    function_code& f_;
    size_t n_ = 0;
    std::vector<state> state_;
    std::vector<std::vector<int>> adjacency_;
    std::vector<int> degree_;
    std::vector<std::vector<int>> move_list_;
    std::vector<int> alias_, color_;
    std::vector<double> cost_;
    std::unordered_set<uint64_t> edges_;
    std::vector<move> moves_all_;
    std::set<int> simplify_, freeze_, spill_, moves_, active_;
    std::vector<int> spilled_, stack_;
};

}  // namespace

void instruction_registers(const instruction& i, std::vector<int>& uses, std::vector<int>& defs) {
    uses.clear();
    defs.clear();
    switch (i.op) {
        case opcode::constant:
        case opcode::address:
        case opcode::get: defs.push_back(i.d); break;
        case opcode::copy:
        case opcode::frame_address:
        case opcode::add_immediate:
        case opcode::shift_left:
        case opcode::shift_right:
        case opcode::finv:
        case opcode::fsqrt:
        case opcode::sin:
        case opcode::cos:
        case opcode::atan:
        case opcode::load:
            defs.push_back(i.d);
            uses.push_back(i.a);
            break;
        case opcode::add:
        case opcode::sub:
        case opcode::and_:
        case opcode::or_:
        case opcode::xor_:
        case opcode::xnor:
        case opcode::fadd:
        case opcode::fsub:
        case opcode::fmul:
            defs.push_back(i.d);
            uses.push_back(i.a);
            uses.push_back(i.b);
            break;
        case opcode::store:
            uses.push_back(i.a);
            uses.push_back(i.b);
            break;
        case opcode::put:
            defs.push_back(i.d);
            uses.push_back(i.b);
            break;
        case opcode::call:
            uses = i.uses;
            defs = i.defs;
            break;
        case opcode::ret: uses = i.uses; break;
        case opcode::branch:
            uses.push_back(i.a);
            if (!i.immediate) uses.push_back(i.b);
            break;
        case opcode::jump_table: uses.push_back(i.a); break;
        case opcode::line:
        case opcode::jump: break;
    }
}

void remove_dead_code(function_code& f) {
    for (bool changed = true; changed;) {
        changed = false;
        liveness l = analyse(f);
        std::vector<int> u, d;
        for (size_t b = 0; b < f.blocks.size(); ++b) {
            bitset live = l.live_out[b];
            auto& code = f.blocks[b].code;
            std::vector<bool> keep(code.size(), true);
            for (size_t k = code.size(); k-- > 0;) {
                const instruction& i = code[k];
                instruction_registers(i, u, d);
                bool needed = has_effect(i);
                for (int r : d)
                    if (!in_graph(r) || live.test(static_cast<size_t>(r))) needed = true;
                if (!needed) {
                    keep[k] = false;
                    changed = true;
                    continue;
                }
                for (int r : d)
                    if (in_graph(r)) live.reset(static_cast<size_t>(r));
                for (int r : u)
                    if (in_graph(r)) live.set(static_cast<size_t>(r));
            }
            std::vector<instruction> kept;
            for (size_t k = 0; k < code.size(); ++k)
                if (keep[k]) kept.push_back(std::move(code[k]));
            code = std::move(kept);
        }
    }
}

void allocate_registers(function_code& f) {
    remove_dead_code(f);
    std::unordered_set<int> no_spill;
    for (int round = 0;; ++round) {
        allocator a(f);
        a.no_spill = no_spill;
        if (a.run()) return;
        no_spill = a.no_spill;
    }
}
