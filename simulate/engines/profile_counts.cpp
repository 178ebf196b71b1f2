// The profile's counts: the words of memory, the call contexts and the calls
// between functions, and the table loop's count of one instruction.
#include "simulate/engines/profile_counts.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "isa/formats.h"
#include "isa/register_reads.h"
#include "simulate/core/semantics.h"
#include "simulate/engines/block_cache.h"
#include "simulate/engines/call_stack.h"

word_counts* profiled_words;
uint32_t opcode_weight[opcode_count];
uint32_t function_weight[function_count];
bool pipeline_events_wanted;

namespace profile_detail {
uint32_t context_first, context_end, context_span;
uint64_t pending_instructions;
bool weighed;

const bool looked_at[opcode_count] = {
#define OPCODE(code, mnemonic, name, form, effect) \
    is_branch(format::form) || code == opcode::LOAD || code == opcode::JAL || code == opcode::JR,
#include "isa/opcodes.def"
#undef OPCODE
};
}  // namespace profile_detail

using namespace profile_detail;

namespace {

// Deeper calls are counted in a context of this depth: the last one shows
// the function being run, whatever called it.
constexpr uint32_t max_context_depth = 1024;
// Past this many, new contexts are made below one "other contexts" context.
constexpr uint32_t max_contexts = 1 << 20;

constexpr call_context root_context{0, no_function, 0, 0, 0, 0, 0, 0, 0};

std::vector<uint32_t> starts;          // of the functions
std::vector<uint32_t> function_index;  // of every word of memory, while profiling
std::vector<call_context> contexts;
uint32_t current;         // the context running
uint32_t outer_context;   // the current context of the outermost level, outside every call
uint32_t other_contexts;  // 0 until made
call_stack calls;
// The calls that no context's count shows (past the limits): caller << 32 | callee.
std::unordered_map<uint64_t, uint64_t> calls_between;
std::map<std::pair<uint32_t, uint32_t>, uint64_t> calls_made;
uint64_t calls_deeper;

uint32_t function_at(uint32_t address) { return function_index[address]; }

[[gnu::always_inline]] inline void make_current(uint32_t context) {
    current = context;
    context_first = contexts[context].first;
    context_end = contexts[context].end;
    context_span = context_end - context_first;
}

void settle() {
    contexts[current].instructions += pending_instructions;
    pending_instructions = 0;
}

uint32_t add_context(uint32_t parent, uint32_t function) {
    const auto made = static_cast<uint32_t>(contexts.size());
    const bool real = function != no_function;
    const uint32_t first = real ? starts[function] : 0;
    const uint32_t end = !real ? 0 : function + 1 < starts.size() ? starts[function + 1] : memory_words;
    contexts.push_back(
        {parent, function, first, end, contexts[parent].depth + 1, 0, 0, 0, contexts[parent].first_child});
    contexts[parent].first_child = made;
    return made;
}

uint32_t find_context_below(uint32_t parent, uint32_t function) {
    if (contexts[parent].depth >= max_context_depth) parent = contexts[parent].parent;
    // The child found goes first: a parent mostly calls what it called last.
    for (uint32_t before = 0, child = contexts[parent].first_child; child;
         before = child, child = contexts[child].next_sibling) {
        if (contexts[child].function != function) continue;
        if (before) {
            contexts[before].next_sibling = contexts[child].next_sibling;
            contexts[child].next_sibling = contexts[parent].first_child;
            contexts[parent].first_child = child;
        }
        return child;
    }
    if (contexts.size() >= max_contexts && parent != other_contexts) {
        if (!other_contexts) other_contexts = add_context(0, no_function);
        return find_context_below(other_contexts, function);
    }
    return add_context(parent, function);
}

[[gnu::always_inline]] inline uint32_t context_below(uint32_t parent, uint32_t function) {
    const uint32_t child = contexts[parent].first_child;
    return child && contexts[child].function == function ? child : find_context_below(parent, function);
}

// The words from `address` on belong to another function than the current
// context's: the context of that function at the same level takes over.
void enter_function_at(uint32_t address) {
    settle();
    const uint32_t context = context_below(contexts[current].parent, function_at(address));
    if (calls.empty())
        outer_context = context;
    else
        calls.innermost().tag = context;
    make_current(context);
}

void follow_transfer(uint32_t address, uint32_t word) {
    const bool call = is_call(word);
    const uint32_t caller = contexts[current].function;
    const uint32_t callee = call ? function_at(call_target(address, word)) : 0;
    switch (calls.follow(address, word)) {
        case call_stack::event::call: {
            settle();
            const uint32_t context = context_below(current, callee);
            if (contexts[context].parent == current)
                ++contexts[context].calls;
            else
                ++calls_between[uint64_t{caller} << 32 | callee];
            make_current(context);
            calls.innermost().tag = current;
            break;
        }
        case call_stack::event::return_from_call:
            settle();
            make_current(calls.empty() ? outer_context : calls.innermost().tag);
            break;
        case call_stack::event::none:
            if (!call) break;
            ++calls_deeper;
            ++calls_between[uint64_t{caller} << 32 | callee];
            break;
    }
}

void count_fetch_miss(uint32_t address, bool after_jump) {
    ++profiled_words[address].ferr;
    if (after_jump) ++profiled_words[address].pferr;
}

constexpr std::array<bool, opcode_count> conditional = [] {
    std::array<bool, opcode_count> branches{};
#define OPCODE(code, mnemonic, name, form, effect) branches[code] = is_branch(format::form);
#include "isa/opcodes.def"
#undef OPCODE
    return branches;
}();

}  // namespace

namespace {

// The instructions [first, end) in the contexts of their functions.
[[gnu::noinline]] void note_across_functions(uint32_t first, uint32_t end) {
    for (uint32_t address = first; address < end;) {
        if (address < context_first || address >= context_end) enter_function_at(address);
        const uint32_t stop = std::min(end, context_end);
        pending_instructions += stop - address;
        address = stop;
    }
}

}  // namespace

void profile_detail::note_instructions_slowly(uint32_t first, uint32_t count, uint32_t last_word) {
    const uint32_t end = first + count;
    if (first >= context_first && end <= context_end)
        pending_instructions += count;
    else
        note_across_functions(first, end);
    if (op(last_word) >= opcode::JAL) follow_transfer(end - 1, last_word);
}

void profile_detail::count_table_event(uint32_t address, uint32_t word, int32_t step, bool load_missed) {
    // A taken branch goes 1 + imm words on, one not taken 1: only for imm 0
    // is its condition asked again (it wrote no register, so it holds still).
    const unsigned code = op(word);
    word_counts* counts = profiled_words ? &profiled_words[address] : nullptr;
    if (code == opcode::LOAD) {
        const bool used = reads_register(mem[(address + 1) & address_mask], rt(word));
        load_use_count += used;
        if (counts) counts->load_uses += used, counts->lerr += load_missed;
    } else if (conditional[code]) {
        const bool taken =
            step != 1 || (imm(word) == 0 && semantics::branch_conditions[code](decode_fields(word)));
        taken_branch_count += taken;
        if (counts) counts->taken += taken;
    }
    if (!counts) return;
    ++counts->executions;
    if (weighed) counts->weighted += weight_of(word);
    if (address - context_first < context_span)
        ++pending_instructions;
    else
        note_across_functions(address, address + 1);
    if (code >= opcode::JAL) follow_transfer(address, word);
}

void start_profile(std::vector<uint32_t> function_starts, std::span<const uint32_t> weights) {
    stop_profile();
    fold_block_runs();  // what ran before is no word's
    profiled_words = static_cast<word_counts*>(std::calloc(memory_words, sizeof(word_counts)));
    if (!profiled_words) std::abort();
    starts = std::move(function_starts);
    if (starts.empty() || starts[0] != 0) starts.insert(starts.begin(), 0);
    function_index.resize(memory_words);
    for (uint32_t f = 0; f < starts.size(); ++f)
        std::fill(function_index.begin() + starts[f],
                  f + 1 < starts.size() ? function_index.begin() + starts[f + 1] : function_index.end(), f);
    for (size_t i = 0; i < weights.size() && i < opcode_count + function_count; ++i)
        (i < opcode_count ? opcode_weight[i] : function_weight[i - opcode_count]) = weights[i];
    weighed = !weights.empty();
    fetch_miss_hook = count_fetch_miss;
}

void stop_profile() {
    std::free(profiled_words);
    profiled_words = nullptr;
    fetch_miss_hook = nullptr;
    std::fill(std::begin(opcode_weight), std::end(opcode_weight), 0);
    std::fill(std::begin(function_weight), std::end(function_weight), 0);
    weighed = false;
    starts.clear();
    function_index = {};
    contexts.assign(1, root_context);
    outer_context = other_contexts = 0;
    make_current(0);
    pending_instructions = 0;
    calls.clear();
    calls_between.clear();
    calls_made.clear();
    calls_deeper = 0;
}

void settle_profile() {
    settle();
    calls_made.clear();
    for (auto [key, count] : calls_between)
        calls_made[{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)}] += count;
    for (const call_context& c : contexts)
        if (c.calls) calls_made[{contexts[c.parent].function, c.function}] += c.calls;
}

const std::vector<call_context>& call_contexts() { return contexts; }
const std::map<std::pair<uint32_t, uint32_t>, uint64_t>& function_calls() { return calls_made; }
uint64_t calls_not_followed() { return calls_deeper; }

void note_load_miss(uint32_t address) {
    if (profiled_words) ++profiled_words[address].lerr;
}
