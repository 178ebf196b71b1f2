// The shadow call stack's state, and the jumps that are no plain return.
#include "simulate/engines/call_stack.h"

#include <algorithm>

#include "simulate/engines/block_cache.h"
#include "simulate/engines/stop_requests.h"

namespace call_stack_state {

bool tracked;
call_frame frames[frames_kept];
size_t depth;
size_t stop_below;
void (*listener)(bool call, size_t depth);

bool return_stop_due;

void stop_for_return() {
    stop_below = 0;
    return_stop_due = true;
    request_stop();
}

void resynchronise(unsigned through, uint32_t target) {
    const size_t lowest = depth - frames_held();
    // A return to a caller further out: a longjmp, or a return that skipped
    // a frame's own.
    for (size_t d = depth; d > lowest; --d)
        if (frame_at_depth(d).return_address == target) return returned_to(d - 1);
    size_t d = depth;
    if (d > lowest && frame_at_depth(d).link == through) --d;
    // The frames whose call was made with sp below the one now: sp was
    // restored past them.
    const int32_t sp = static_cast<int32_t>(reg[stack_pointer]);
    while (d > lowest && static_cast<int32_t>(frame_at_depth(d).caller_sp) < sp) --d;
    if (d != depth) returned_to(d);
}

}  // namespace call_stack_state

using namespace call_stack_state;

bool take_return_stop() {
    const bool due = return_stop_due;
    return_stop_due = false;
    return due;
}

void track_calls(bool on) {
    if (tracked == on) return;
    tracked = on;
    clear_call_stack();
    // The blocks note their calls and returns only when decoded while tracked.
    drop_all_blocks(true);
}

void clear_call_stack() {
    depth = 0;
    stop_below = 0;
    take_return_stop();
}

size_t frames_held() { return std::min(depth, frames_kept); }

const call_frame& frame_from_top(size_t n) { return frame_at_depth(depth - n); }

void stop_when_depth_below(size_t d) {
    stop_below = d;
    take_return_stop();
}

void listen_to_calls(void (*l)(bool call, size_t depth)) { listener = l; }
