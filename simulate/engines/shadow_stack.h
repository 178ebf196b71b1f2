// The shadow stack of the debugger: the calls that the program has made and
// not yet returned from, kept by the engines beside the machine while calls
// are tracked (the debug console's frames, next, finish and bt). Nothing of
// it runs while calls are not tracked: the engines then execute as if it
// were not there. What a call is comes from call_stack.h, which the
// profile's own follower of calls uses too; the engines keep this stack
// themselves, at a few instructions a call, so that a debugged run goes at
// nearly its engine's speed.
//
// The machine has no call instruction of its own, so the stack follows the
// jumps that any program makes:
// - a call (call_stack.h's is_call: a JAL whose link register is not r0) pushes a frame with the
//   word after it (the return address) and the stack pointer (isa/abi.h's
//   sp) at the call;
// - a JR to the return address of a frame on the stack returns from it and
//   from every frame above it (a return, or a longjmp to a caller);
// - a JR through the link register of the innermost frame's JAL to anywhere
//   else returns from that frame (a return past an inline argument);
// - after a JR that returned to no return address, the frames whose call
//   was made with sp below the one the jump left are gone too (a longjmp that
//   restored sp).
// A JR of neither kind (a jump through a table) leaves the stack alone.
//
// The engines call note_call after every JAL that links a register and
// note_register_jump after every JR they execute while calls are tracked;
// the block engine ends its blocks at both anyway, so that the notes cost it
// a few instructions at each exit of such a block and nothing elsewhere. A
// plain return is one compare: the innermost return address against the
// jump's target; everything else (a stop asked for when a frame returns, a
// longjmp, calls deeper than the stack holds) leaves that path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "isa/abi.h"
#include "simulate/engines/call_stack.h"
#include "simulate/machine.h"

// A call not returned from: what the stack holds of it. What the JAL itself
// says (where it went, which register it linked) is read from it when asked.
struct shadow_frame {
    uint32_t return_address;  // the word after the JAL
    uint32_t caller_sp;       // sp when the call was made
};
// Where the call of `frame` went, and the register it linked, from the JAL
// before its return address (nullopt if that word is no JAL any more).
std::optional<uint32_t> frame_entry(const shadow_frame& frame);
std::optional<unsigned> frame_link(const shadow_frame& frame);

namespace shadow_stack_state {
// The most frames held; the calls deeper than that are only counted.
constexpr size_t frames_kept = size_t{1} << 20;
// A frame as held. Its return address takes 64 bits: one with a bit above
// the 32 of an address matches no jump, which sends the return of its frame
// off the plain path (the frame that a stop waits for; the slot below the
// outermost frame).
struct held_frame {
    uint64_t return_address;
    uint32_t caller_sp;
    uint32_t wall;  // 1 in the slot past the last one that can be held
};
constexpr uint64_t marked = uint64_t{1} << 32;
extern bool tracked;
// [0] below the outermost frame, [1] the outermost, ... [frames_kept] the
// deepest held, [frames_kept + 1] the wall: a push looks at the slot it is
// about to fill to find the end.
extern held_frame slots[frames_kept + 2];
extern held_frame* top;  // the innermost frame, or slots when none
void deeper_than_kept();
// What a JR to `target` through `through` does when it is no plain return.
void resynchronise(unsigned through, uint32_t target);
}  // namespace shadow_stack_state

// From now on the engines keep the stack (or not); it starts empty either
// way.
void track_calls(bool on);
inline bool calls_tracked() { return shadow_stack_state::tracked; }
void clear_call_stack();

// The calls made and not returned from, and how many of them the stack holds
// (the innermost ones, up to frames_kept; calls deeper than that are counted,
// and their returns taken on trust).
size_t call_depth();
inline size_t frames_held() {
    return static_cast<size_t>(shadow_stack_state::top - shadow_stack_state::slots);
}
// The frame held `n` calls out from the innermost (0), n < frames_held().
shadow_frame frame_from_top(size_t n);

// A stop of the run (stop_reason::requested, stop_requests.h) when the call
// depth falls below `depth`, that is when the frame of that depth (1 the
// outermost) has returned; 0 for none.
void stop_when_depth_below(size_t depth);
// True once after the stop that stop_when_depth_below asked for came.
bool take_return_stop();

// A JAL at `address` that linked a register other than r0 (JAL r0 is a
// plain jump).
inline void note_call(uint32_t address) {
    using namespace shadow_stack_state;
    held_frame* t = top + 1;
    if (t->wall) [[unlikely]]
        return deeper_than_kept();
    t->return_address = address + 1;
    t->caller_sp = reg[stack_pointer];
    top = t;
}

// A JR through `through` went to `target`.
inline void note_register_jump(unsigned through, uint32_t target) {
    using namespace shadow_stack_state;
    held_frame* t = top;
    if (t->return_address == target) [[likely]] {
        top = t - 1;
        return;
    }
    resynchronise(through, target);
}
