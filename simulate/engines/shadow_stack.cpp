// The shadow stack's state, and the jumps that are no plain return.
#include "simulate/engines/shadow_stack.h"

#include "isa/codes.h"
#include "simulate/core/semantics.h"
#include "simulate/engines/block_cache.h"
#include "simulate/engines/stop_requests.h"

namespace shadow_stack_state {

bool tracked;
held_frame slots[frames_kept + 2];
held_frame* top = slots;

namespace {

size_t beyond;      // calls deeper than the stack holds, not returned from
size_t stop_below;  // a stop is due when the call depth falls below it; 0: none
bool return_stop_due;

uint32_t address_of(uint64_t held) { return static_cast<uint32_t>(held); }

// The frame of depth d (1 the outermost), d <= frames held.
held_frame& at_depth(size_t d) { return slots[d]; }
size_t held() { return frames_held(); }

// The frames deeper than `d` have returned.
void returned_to(size_t d) {
    if (stop_below != 0 && d + beyond < stop_below) {
        stop_below = 0;
        return_stop_due = true;
        request_stop();
    }
    for (size_t i = d + 1; i <= held(); ++i)
        at_depth(i).return_address = address_of(at_depth(i).return_address);
    top = slots + d;
}

}  // namespace

void deeper_than_kept() { ++beyond; }

void resynchronise(unsigned through, uint32_t target) {
    // A call deeper than the stack holds returns (taken on trust).
    if (beyond != 0) {
        --beyond;
        returned_to(held());
        return;
    }
    // A return to a caller further out (a longjmp, or a return that skipped
    // its frame's own), or of the frame that a stop waits for.
    for (size_t d = held(); d > 0; --d)
        if (address_of(at_depth(d).return_address) == target) return returned_to(d - 1);
    size_t d = held();
    if (d > 0 && frame_link(frame_from_top(0)) == through) --d;
    // The frames whose call was made with sp below the one now: sp was
    // restored past them.
    const int32_t sp = static_cast<int32_t>(reg[stack_pointer]);
    while (d > 0 && static_cast<int32_t>(at_depth(d).caller_sp) < sp) --d;
    if (d != held()) returned_to(d);
}

}  // namespace shadow_stack_state

using namespace shadow_stack_state;

std::optional<uint32_t> frame_entry(const shadow_frame& frame) {
    const uint32_t site = frame.return_address - 1;
    const uint32_t word = mem[site & address_mask];
    if (!is_call(word)) return std::nullopt;
    return call_target(site, word);
}

std::optional<unsigned> frame_link(const shadow_frame& frame) {
    const uint32_t word = mem[(frame.return_address - 1) & address_mask];
    if (!is_call(word)) return std::nullopt;
    return rt(word);
}

void track_calls(bool on) {
    if (tracked == on) return;
    tracked = on;
    clear_call_stack();
    // The blocks note their calls and returns only when decoded while tracked.
    drop_all_blocks(true);
}

void clear_call_stack() {
    slots[0].return_address = marked;
    slots[frames_kept + 1].wall = 1;
    top = slots;
    beyond = 0;
    stop_below = 0;
    return_stop_due = false;
}

size_t call_depth() { return held() + beyond; }

shadow_frame frame_from_top(size_t n) {
    const held_frame& f = at_depth(held() - n);
    return {address_of(f.return_address), f.caller_sp};
}

void stop_when_depth_below(size_t d) {
    // The frame that returns then: its return leaves the plain path.
    if (stop_below != 0 && stop_below <= held())
        at_depth(stop_below).return_address = address_of(at_depth(stop_below).return_address);
    stop_below = d;
    return_stop_due = false;
    if (d != 0 && d <= held()) at_depth(d).return_address |= marked;
}

bool take_return_stop() {
    const bool due = return_stop_due;
    return_stop_due = false;
    return due;
}
