// Breakpoints and watched words are flags in word_flags, so that the engines
// find them where they already look; an interrupt is a flag that a signal
// handler may set.
#include "simulate/engines/stop_requests.h"

#include <algorithm>
#include <vector>

#include "simulate/core/epoch.h"

volatile std::sig_atomic_t stop_requested;
const char interrupt_status[] = "";
volatile std::sig_atomic_t engine_running;

namespace {

std::vector<uint32_t> breakpoints;
std::vector<uint32_t> watched;
std::vector<uint32_t> watched_values;  // each watched word as its last watch stop left it
volatile std::sig_atomic_t interrupts_enabled;
volatile std::sig_atomic_t interrupt_pending;
bool requested_pending;
bool watch_pending;
uint32_t watch_hit;
watch_change last_watch_change;
void (*interrupt_hook)();

// A STORE wrote a watched word.
void watched_word_written(uint32_t address) {
    watch_pending = true;
    watch_hit = address;
    uint32_t& before = watched_values[std::find(watched.begin(), watched.end(), address) - watched.begin()];
    last_watch_change = {before, mem[address]};
    before = mem[address];
    stop_requested = 1;
}

void set_flag(std::vector<uint32_t>& addresses, uint32_t address, word_flag flag) {
    address &= address_mask;
    if (!(word_flags[address] & flag)) addresses.push_back(address);
    word_flags[address] |= flag;
}

void clear_flag(std::vector<uint32_t>& addresses, uint32_t address, word_flag flag) {
    address &= address_mask;
    word_flags[address] &= ~flag;
    addresses.erase(std::remove(addresses.begin(), addresses.end(), address), addresses.end());
}

}  // namespace

void set_breakpoint(uint32_t address) {
    set_flag(breakpoints, address, breakpoint_word);
    // Blocks end before a breakpoint: the ones decoded across it go.
    memory_changed(address & address_mask, 1);
}

void clear_breakpoint(uint32_t address) { clear_flag(breakpoints, address, breakpoint_word); }
void watch_word(uint32_t address) {
    address &= address_mask;
    if (word_flags[address] & watched_word) return;
    on_flagged_store(watched_word, watched_word_written);
    set_flag(watched, address, watched_word);
    watched_values.push_back(mem[address]);
}

void unwatch_word(uint32_t address) {
    address &= address_mask;
    auto at = std::find(watched.begin(), watched.end(), address);
    if (at == watched.end()) return;
    watched_values.erase(watched_values.begin() + (at - watched.begin()));
    clear_flag(watched, address, watched_word);
}

uint32_t watch_hit_address() { return watch_hit; }

void rebase_watches() {
    for (size_t i = 0; i < watched.size(); ++i) watched_values[i] = mem[watched[i]];
}
watch_change watch_hit_change() { return last_watch_change; }

void request_stop() {
    requested_pending = true;
    stop_requested = 1;
    // Takes the fast engine out of its hot path, and stops the table loop
    // after the instruction under way as a message would.
    advance_epoch();
    if (!status) status = interrupt_status;
}

void enable_interrupt_requests() { interrupts_enabled = 1; }

void request_interrupt() {
    if (!interrupts_enabled) return;
    interrupt_pending = 1;
    stop_requested = 1;
    // Takes the block engine out of its hot path, and the translated code.
    advance_epoch();
    if (interrupt_hook) interrupt_hook();
    if (!status) status = interrupt_status;
}

void on_interrupt_request(void (*hook)()) { interrupt_hook = hook; }

bool interrupt_running_engine() {
    if (!interrupts_enabled || !engine_running || interrupt_pending) return false;
    request_interrupt();
    return true;
}

void clear_stop_requests() {
    while (!breakpoints.empty()) clear_breakpoint(breakpoints.back());
    while (!watched.empty()) unwatch_word(watched.back());
    interrupts_enabled = 0;
    interrupt_pending = 0;
    if (status == interrupt_status) status = nullptr;
    watch_pending = false;
    requested_pending = false;
    stop_requested = 0;
}

bool stop_requests_active() { return !breakpoints.empty() || !watched.empty(); }

std::optional<stop_reason> stop_before_instruction(uint64_t limit, bool first) {
    if (stop_requested) {
        // Cleared before the reasons are read, so that an interrupt arriving
        // meanwhile is kept for the next stop.
        stop_requested = 0;
        if (watch_pending) {
            watch_pending = false;
            if (interrupt_pending || requested_pending) stop_requested = 1;
            return stop_reason::watch;
        }
        if (requested_pending) {
            requested_pending = false;
            if (status == interrupt_status) status = nullptr;
            if (interrupt_pending) stop_requested = 1;
            return stop_reason::requested;
        }
        if (interrupt_pending) {
            interrupt_pending = 0;
            if (status == interrupt_status) status = nullptr;
            return stop_reason::interrupt;
        }
    }
    if (limit == 0) return stop_reason::limit;
    if (!first && breakpoint_at(static_cast<uint32_t>(pc))) return stop_reason::breakpoint;
    return std::nullopt;
}
