// The block cache: decoding, dropping, and what a block's run owes the
// counters and the fetch model.
#include "simulate/engines/block_cache.h"

#include <array>

#include "isa/codes.h"
#include "isa/formats.h"
#include "isa/register_reads.h"
#include "simulate/core/epoch.h"
#include "simulate/core/flagged_words.h"
#include "simulate/core/statistics.h"
#include "simulate/engines/profile_counts.h"
#include "simulate/engines/shadow_stack.h"
#include "simulate/engines/stop_requests.h"

block* block_at[memory_words];
uint64_t block_generation;

namespace {

block blocks[max_blocks];
decoded_op ops[max_ops];
uint32_t op_words[max_ops];  // the word of each op, for counting
uint32_t blocks_used, ops_used;
const engine_labels* labels;

// Whether a sequential fetch of [first, last] has a line in common with
// `target` at another address, so that looking the target up evicts it.
bool collides(uint32_t first, uint32_t last, uint32_t target) {
    if (first > last) return false;
    uint32_t same_line = first + cache_line(target - first);
    return same_line <= last && same_line != target;
}

bool is_conditional_branch(uint32_t word) { return is_branch(opcode_formats[op(word)]); }

// Whether the LOAD `word` is followed by a word that reads its destination.
bool load_used(uint32_t word, uint32_t next_word) {
    return op(word) == opcode::LOAD && reads_register(next_word, rt(word));
}

void count_runs(block* b) {
    const uint64_t runs = b->runs[0] + b->runs[1];
    if (runs == 0) return;
    for (uint32_t i = 0; i < b->length; ++i) {
        uint32_t word = word_of(b->ops + i);
        op_count[op(word)] += static_cast<int64_t>(runs);
        if (op(word) == opcode::CALC) fnct_count[fnct(word)] += static_cast<int64_t>(runs);
    }
    const bool branch = is_conditional_branch(b->last_word);
    if (branch) taken_branch_count += static_cast<int64_t>(b->runs[1]);
    load_use_count += static_cast<int64_t>(runs * b->load_uses);
    if (profiled_words) {
        for (uint32_t i = 0; i < b->length; ++i) {
            const uint32_t word = word_of(b->ops + i);
            count_word_runs(b->start + i, word, runs);
            if (i + 1 < b->length && load_used(word, word_of(b->ops + i + 1)))
                profiled_words[b->start + i].load_uses += runs;
        }
        if (branch) profiled_words[last_address(b)].taken += b->runs[1];
    }
    b->runs[0] = b->runs[1] = 0;
}

void drop_block(block* b) {
    if (labels->dropped) labels->dropped(b);
    count_runs(b);
    block_at[b->start] = nullptr;
    b->ops[0].code = labels->dead;  // for the chains that still lead here
}

// Drops every block that holds the word at `address`: they start at most
// max_block_length - 1 words before it.
void drop_blocks_holding(uint32_t address) {
    uint32_t first = address >= max_block_length - 1 ? address - (max_block_length - 1) : 0;
    for (uint32_t start = first; start <= address; ++start) {
        block* b = block_at[start];
        if (b && last_address(b) >= address) drop_block(b);
    }
    word_flags[address] &= ~decoded_word;
}

// Memory changed other than by STORE.
void memory_changed_under_blocks(uint32_t first, uint32_t count) {
    if (count > 4 * max_block_length) {
        drop_all_blocks(true);
        return;
    }
    for (uint32_t address = first; address < first + count && address <= address_mask; ++address)
        if (word_flags[address] & decoded_word) drop_blocks_holding(address);
}

}  // namespace

void use_labels(const engine_labels& new_labels) {
    if (labels == &new_labels) return;
    // A write to a decoded word, or any other change of memory, drops what
    // was decoded from it.
    on_flagged_store(decoded_word, drop_blocks_holding);
    on_memory_changed(memory_changed_under_blocks);
    drop_all_blocks(true);
    labels = &new_labels;
}

const engine_labels* labels_in_use() { return labels; }

block* decode_block(uint32_t start) {
    if (blocks_used == max_blocks || ops_used + max_block_length + 1 > max_ops) drop_all_blocks(true);
    block* b = &blocks[blocks_used++];
    *b = block{};
    b->start = start;
    b->ops = &ops[ops_used];
    const void* closer = nullptr;  // none: the last instruction leaves by itself
    uint32_t address = start;
    for (;; ++address) {
        const uint32_t word = mem[address];
        word_flags[address] |= decoded_word;
        if (address > start) b->load_uses += load_used(op_words[ops_used - 1], word);
        op_words[ops_used] = word;
        decoded_op& o = ops[ops_used++];
        o.f = decode_fields(word);
        if (op(word) == opcode::CALC) {
            o.code = labels->function[fnct(word)];
            if (function_may_raise[fnct(word)]) {
                closer = labels->close_checked;
                break;
            }
        } else {
            o.code = labels->opcode[op(word)];
            if (calls_tracked() && labels->tracked_call && is_call(word)) o.code = labels->tracked_call;
            if (calls_tracked() && labels->tracked_call && is_register_jump(word))
                o.code = labels->tracked_register_jump;
            const format form = opcode_formats[op(word)];
            if (changes_flow(form)) {
                // A branch's or JAL's target is known; JR's is found at each exit.
                if (operand_list(form).back() == operand::target)
                    b->exit[1] = jump_target(address, o.f);
                else
                    b->register_jump = true;
                break;
            }
        }
        if (address == address_mask || address - start + 1 == max_block_length ||
            breakpoint_at(address + 1)) {
            closer = labels->close;
            break;
        }
    }
    b->length = static_cast<uint8_t>(address - start + 1);
    b->last_word = op_words[ops_used - 1];
    b->exit[0] = address + 1;
    if (closer == labels->close && op(b->last_word) == opcode::LOAD) closer = labels->close_after_load;
    if (closer) {
        op_words[ops_used] = 0;
        ops[ops_used++].code = closer;
    }
    b->stampable[0] = b->exit[0] <= address_mask;
    b->stampable[1] =
        !b->register_jump && b->exit[1] <= address_mask && !collides(start + 1, address, b->exit[1]);
    b->clean[0] = b->clean[1] = unchained;
    block_at[start] = b;
    return b;
}

uint32_t word_of(const decoded_op* o) { return op_words[o - ops]; }

uint32_t block_number(const block* b) { return static_cast<uint32_t>(b - blocks); }
block* numbered_block(uint32_t number) { return &blocks[number]; }

bool may_chain(const block* b, int k, uint32_t next) {
    if (!b->register_jump || k == 0) return b->stampable[k];
    return next <= address_mask && !collides(b->start + 1, last_address(b), next);
}

uint32_t block_fetches(block* b, int k, uint32_t next) {
    const uint32_t last = last_address(b);
    if (b->clean[k] != current_epoch()) {
        for (uint32_t address = b->start + 1; address <= last; ++address) fetch_next(address - 1, address);
        // JR's target varies: its stamp speaks for the sequential fetches alone.
        if (b->register_jump) b->clean[k] = current_epoch();
    }
    uint32_t at = fetch_next(last, next);
    if (b->stampable[k]) b->clean[k] = current_epoch();
    return at;
}

uint32_t partial_run(const block* b, uint32_t n) {
    // The last of the n is the STORE: neither a branch nor a LOAD.
    if (profiled_words) note_instructions(b->start, n, word_of(b->ops + n - 1));
    uint32_t at = b->start;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t word = word_of(b->ops + i);
        ++op_count[op(word)];
        if (op(word) == opcode::CALC) ++fnct_count[fnct(word)];
        const bool used = i + 1 < n && load_used(word, word_of(b->ops + i + 1));
        load_use_count += used;
        if (profiled_words) {
            count_word_runs(b->start + i, word, 1);
            profiled_words[b->start + i].load_uses += used;
        }
        at = fetch_next(b->start + i, b->start + i + 1);
    }
    return at;
}

void count_trailing_load(const block* b) {
    if (!load_used(b->last_word, mem[b->exit[0] & address_mask])) return;
    ++load_use_count;
    if (profiled_words) ++profiled_words[last_address(b)].load_uses;
}

void fold_block_runs() {
    for (uint32_t i = 0; i < blocks_used; ++i) count_runs(&blocks[i]);
}

void drop_all_blocks(bool count) {
    if (labels && labels->all_dropped) labels->all_dropped();
    for (uint32_t i = 0; i < blocks_used; ++i) {
        block* b = &blocks[i];
        if (count) count_runs(b);
        if (block_at[b->start] == b) block_at[b->start] = nullptr;
        for (uint32_t address = b->start; address <= last_address(b); ++address)
            word_flags[address] &= ~decoded_word;
    }
    blocks_used = ops_used = 0;
    ++block_generation;
}
