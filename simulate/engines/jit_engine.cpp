// The translating engine: the blocks of block_cache.h, translated to host
// code once they have run a few times (jit_translator.h) and chained to each
// other, so that a loop runs from block to block without coming back here. A
// JR goes on to any translated block whose fetch line holds its target.
//
// An exit is chained only while the fetch model's look-ups of the run that
// leaves by it would all hit: those of the block's sequential fetches and
// that of the next block's address. A look-up that misses changes one tag;
// the blocks whose exits relied on that line's old address (the blocks
// holding it as a sequential fetch, and those chained to the block entered
// there) are unchained, and nothing else: a program that keeps missing
// somewhere does not lose its chains elsewhere. Counters are the blocks'
// runs, folded in by the block cache. What is rare comes back here: an
// unchained exit, a STORE to a flagged word, a message, the limit running
// out in code translated for one. Stops reach chained code too: breakpoints
// and watched words as in the block engine (no chain leads to a breakpoint,
// a STORE to a watched word leaves), an interrupt by unchaining every exit,
// so that a run goes on for at most max_block_length instructions after the
// one under way.
#include <algorithm>
#include <atomic>

#include "simulate/core/statistics.h"
#include "simulate/engines/block_cache.h"
#include "simulate/engines/code_memory.h"
#include "simulate/engines/engine.h"
#include "simulate/engines/jit_translator.h"
#include "simulate/engines/profile_counts.h"
#include "simulate/engines/stop_requests.h"

namespace {

// A block is translated on its cold_runs + 1st run; until then its
// instructions are stepped through by the table loop: translating costs
// as much as stepping through a block a few dozen times.
constexpr uint32_t cold_runs = 8;

// How often the code at each address was rewritten before its translation
// had run cold_runs times: code that a program keeps rewriting waits twice
// as long for its next translation after each such loss (up to
// cold_runs << max_backoff runs), instead of being translated anew for a
// few runs of every version. Forgotten with every translation.
constexpr uint8_t max_backoff = 3;
uint8_t lost_translations[memory_words];
uint32_t runs_before_translation(uint32_t address) { return cold_runs << lost_translations[address]; }

uint32_t translated_blocks;  // the translations in use are below this number

// Exits, one more than block * 2 + k (0 is none).
uint32_t exit_named(uint32_t block, int k) { return 1 + 2 * block + static_cast<uint32_t>(k); }
translation& owner(uint32_t exit) { return translations[(exit - 1) / 2]; }
int index_of(uint32_t exit) { return static_cast<int>((exit - 1) % 2); }

// The exit goes back to the engine, and out of its block's list.
void unchain(uint32_t exit) {
    translation& t = owner(exit);
    const int k = index_of(exit);
    t.exit_code[k] = t.exit_stub[k];
    if (!t.chained_to[k]) return;
    const uint32_t previous = t.previous_exit[k], next = t.next_exit[k];
    if (previous)
        owner(previous).next_exit[index_of(previous)] = next;
    else
        translations[t.chained_to[k] - 1].first_incoming = next;
    if (next) owner(next).previous_exit[index_of(next)] = previous;
    t.chained_to[k] = t.previous_exit[k] = t.next_exit[k] = 0;
}

void chain(uint32_t from, int k, uint32_t to) {
    const uint32_t exit = exit_named(from, k);
    unchain(exit);
    translation& t = translations[from];
    translation& target = translations[to];
    t.chained_to[k] = to + 1;
    t.next_exit[k] = target.first_incoming;
    if (target.first_incoming)
        owner(target.first_incoming).previous_exit[index_of(target.first_incoming)] = exit;
    target.first_incoming = exit;
    t.exit_code[k] = from == to ? target.loop_entry : target.code;
}

void unchain_incoming(uint32_t block) {
    while (const uint32_t exit = translations[block].first_incoming) unchain(exit);
}

void unchain_outgoing(uint32_t block) {
    unchain(exit_named(block, 0));
    unchain(exit_named(block, 1));
}

// The block cache's news: a block dropped takes its chains with it; when
// every block goes, so does every translation.
void block_dropped(block* b) {
    if (translations[block_number(b)].code && b->runs[0] + b->runs[1] < cold_runs &&
        lost_translations[b->start] < max_backoff)
        ++lost_translations[b->start];
    unchain_incoming(block_number(b));
    unchain_outgoing(block_number(b));
    if (code_at[b->start] == translations[block_number(b)].code) code_at[b->start] = nullptr;
}

void all_blocks_dropped() {
    std::fill(std::begin(lost_translations), std::end(lost_translations), 0);
    for (uint32_t i = 0; i < translated_blocks; ++i) {
        if (translations[i].code) code_at[numbered_block(i)->start] = nullptr;
        translations[i] = translation{};
    }
    translated_blocks = 0;
    forget_all_code();
}

// The ops of a translated block are never run: the block cache only needs
// its closers to be something.
const char no_label = 0;

// One set for each kind of code: counting the limit down or not, noting
// runs in the profile or not.
template <bool limited, bool profiled>
engine_labels labels = [] {
    engine_labels l{};
    l.close = l.close_after_load = l.close_checked = l.dead = &no_label;
    l.dropped = block_dropped;
    l.all_dropped = all_blocks_dropped;
    return l;
}();

bool translating() {
    const engine_labels* in_use = labels_in_use();
    return in_use == &labels<false, false> || in_use == &labels<true, false> ||
           in_use == &labels<false, true> || in_use == &labels<true, true>;
}

// The fetch model's line now holds another address than old_tag: the exits
// that relied on old_tag being there go.
void fetch_tag_changed(uint32_t line, uint32_t old_tag) {
    if (cache_line(old_tag) != line || !translating()) return;  // a tag never looked up
    const uint32_t first = old_tag >= max_block_length - 1 ? old_tag - (max_block_length - 1) : 0;
    for (uint32_t start = first; start < old_tag; ++start)
        if (const block* b = block_at[start]; b && last_address(b) >= old_tag)
            unchain_outgoing(block_number(b));
    if (const block* entered = block_at[old_tag]) unchain_incoming(block_number(entered));
}

// From a signal handler: every exit back to the engine, where the request
// is found. Only the exits' code pointers are written (the lists stay as
// they are, to be mended by the next chain or unchain of each exit).
void unchain_everything() {
    for (uint32_t i = 0; i < translated_blocks; ++i) {
        translation& t = translations[i];
        t.exit_code[0] = t.exit_stub[0];
        t.exit_code[1] = t.exit_stub[1];
    }
}

// The code of `b`, translated now if need be; null when code memory was full,
// which dropped every block: b is gone.
template <bool limited, bool profiled>
const void* code_of(block* b) {
    const uint32_t number = block_number(b);
    if (const void* code = translations[number].code) return code;
    if (!translate(b, limited, profiled)) {
        drop_all_blocks(true);
        return nullptr;
    }
    if (number >= translated_blocks) translated_blocks = number + 1;
    // A jump to a breakpoint must stop there: JR's look-up does not find it.
    if (!breakpoint_at(b->start)) code_at[b->start] = translations[number].code;
    return translations[number].code;
}

// Whether the fetch model holds every sequential fetch of b's runs.
bool sequential_fetches_hit(const block* b) {
    for (uint32_t address = b->start + 1; address <= last_address(b); ++address)
        if (fcache_tbl[cache_line(address)] != address) return false;
    return true;
}

// A complete run of b left as `left` says: its fetch look-ups, then the
// exit chained for the next time if they will all hit then. A JR's exit 0
// is chained to its look-up while its sequential fetches hit.
template <bool limited, bool profiled>
void complete_run_left(block* b, const code_exit& left) {
    const int k = left.kind == exit_kind::exit0 ? 0 : 1;
    const uint32_t next = left.kind == exit_kind::register_jump ? left.target : b->exit[k];
    note_exit(b, next, block_fetches(b, k, next));
    if (status || dpc == 0) return;
    translation& t = translations[left.block];
    if (b->register_jump && sequential_fetches_hit(b)) {
        unchain(exit_named(left.block, 0));
        t.exit_code[0] = t.jump_look_up;
    }
    if (may_chain(b, k, next) && !breakpoint_at(next)) {
        const uint64_t generation = block_generation;
        block* found = find_block(next);
        // A block chained to is translated at once, unless its code has been
        // rewritten soon after a translation: then it waits its turn.
        const bool waits = lost_translations[next] && !translations[block_number(found)].code &&
                           translations[block_number(found)].stepped_runs < runs_before_translation(next);
        const void* code =
            block_generation == generation && !waits ? code_of<limited, profiled>(found) : nullptr;
        if (code && block_generation == generation) {
            chain(left.block, k, block_number(found));
            if (b->register_jump) t.jump_target = next;
        }
    }
    // Chained before the stop requests are looked at again: an interrupt's
    // unchaining is never undone.
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

template <bool limited, bool profiled>
stop_reason run_translated_with(uint64_t& limit_left) {
    use_labels(labels<limited, profiled>);
    uint64_t limit = limit_left;
    bool first = true;  // nothing has run yet in this call
    bool ran = false;   // a block ran: its runs are to be counted
    for (;;) {
        // pc, dpc and inst are those of the last instruction executed.
        if (limited || stop_requested || (!first && breakpoint_at(static_cast<uint32_t>(pc)))) {
            if (std::optional<stop_reason> stop = stop_before_instruction(limit, first)) {
                limit_left = limit;
                if (ran) fold_block_runs();
                return *stop;
            }
        }
        block* b = status ? nullptr : find_block(static_cast<uint32_t>(pc));
        if (!b || (limited && b->length > limit)) {
            step_instruction();
            if constexpr (limited) --limit;
        } else if (translation& t = translations[block_number(b)];
                   !t.code && t.stepped_runs < runs_before_translation(b->start)) {
            // A cold block, instruction by instruction, for as long as the run
            // goes on through its words and nothing asks it to stop.
            ++t.stepped_runs;
            translated_blocks = std::max(translated_blocks, block_number(b) + 1);
            const uint32_t length = b->length;
            for (uint32_t i = 1;; ++i) {
                step_instruction();
                if constexpr (limited) --limit;
                if (i == length || status || dpc != 1 || stop_requested) break;
            }
        } else {
            const void* code = code_of<limited, profiled>(b);
            if (!code) continue;
            first = false;
            ran = true;
            if constexpr (limited) translated_limit = static_cast<int64_t>(limit) - max_block_length;
            const code_exit left = decode_exit(run_code(code));
            if constexpr (limited) limit = static_cast<uint64_t>(translated_limit + max_block_length);
            b = numbered_block(left.block);
            if (left.kind == exit_kind::after_store) {
                // What ran of b is counted here, not as a run.
                if constexpr (limited) limit -= left.ops_run;
                pc = static_cast<int32_t>(partial_run(b, left.ops_run));
                dpc = 1;
                inst = word_of(b->ops + left.ops_run - 1);
            } else {
                complete_run_left<limited, profiled>(b, left);
            }
        }
        first = false;
        if (status || dpc == 0) {
            limit_left = limit;
            if (ran) fold_block_runs();
            return status ? stop_reason::message : stop_reason::ended;
        }
    }
}

}  // namespace

stop_reason run_translated(uint64_t& limit) {
    if (!code_memory()) return run_blocks(limit);  // no code can run: the block engine does the same
    static const bool hooked = [] {
        on_fetch_tag_change(fetch_tag_changed);
        on_interrupt_request(unchain_everything);
        return true;
    }();
    (void)hooked;
    if (profiled_words)
        return limit != no_limit ? run_translated_with<true, true>(limit)
                                 : run_translated_with<false, true>(limit);
    return limit != no_limit ? run_translated_with<true, false>(limit)
                             : run_translated_with<false, false>(limit);
}
