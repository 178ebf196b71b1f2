// The shadow call stack: the calls that the program has made and not yet
// returned from, kept beside the machine while calls are tracked (the debug
// console's frames, next, finish and bt; a profiler's call graph). Nothing
// of it runs while they are not: the engines then execute as if it were not
// there.
//
// The machine has no call instruction of its own, so the stack follows the
// jumps that any program makes:
// - a JAL whose link register is not r0 is a call: it pushes a frame with the
//   word after it (the return address), where it went, its link register
//   and the stack pointer (isa/abi.h's sp) at the call;
// - a JR to the return address of a frame on the stack returns from it and
//   from every frame above it (a return, or a longjmp to a caller);
// - a JR through the link register of the innermost frame to anywhere else
//   returns from that frame (a return past an inline argument);
// - after a JR that returned to no return address, the frames whose call
//   was made with sp below the one the jump left are gone too (a longjmp that
//   restored sp).
// A JR of neither kind (a jump through a table) leaves the stack alone.
//
// The engines call note_call and note_register_jump after every JAL and JR
// they execute while calls are tracked; the block engine ends its blocks at
// both anyway, so that the notes cost it a few instructions at each exit of
// such a block and nothing elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

#include "isa/abi.h"
#include "simulate/machine.h"

struct call_frame {
    uint32_t return_address;  // the word after the JAL
    uint32_t entry;           // where the JAL went: the function called
    uint32_t caller_sp;       // sp when the call was made
    uint32_t link;            // the register that holds the return address
};

namespace call_stack_state {
// The stack keeps its innermost frames_kept frames; a deeper one drops the
// outermost, which is then only counted.
constexpr size_t frames_kept = size_t{1} << 20;
extern bool tracked;
extern call_frame frames[frames_kept];
extern size_t depth;       // calls made and not returned from
extern size_t stop_below;  // a stop is due when depth falls below it; 0: none
extern void (*listener)(bool call, size_t depth);
extern bool return_stop_due;
inline call_frame& frame_at_depth(size_t d) { return frames[(d - 1) & (frames_kept - 1)]; }
void stop_for_return();
// What a JR to `target` through `through` does when it is no plain return.
void resynchronise(unsigned through, uint32_t target);

inline void returned_to(size_t depth_left) {
    depth = depth_left;
    if (depth_left < stop_below) [[unlikely]]
        stop_for_return();
    if (listener) [[unlikely]]
        listener(false, depth_left);
}
}  // namespace call_stack_state

// From now on the engines keep the stack (or not); it starts empty either
// way.
void track_calls(bool on);
inline bool calls_tracked() { return call_stack_state::tracked; }
void clear_call_stack();

// The calls made and not returned from, and how many of them the stack holds
// (the innermost ones).
inline size_t call_depth() { return call_stack_state::depth; }
size_t frames_held();
// The frame `n` calls out from the innermost (0), n < frames_held().
const call_frame& frame_from_top(size_t n);

// A stop of the run (stop_reason::requested, stop_requests.h) when the depth
// falls below `depth`, that is when the frame of that depth (1 the
// outermost) has returned; 0 for none.
void stop_when_depth_below(size_t depth);
// True once after the stop that stop_when_depth_below asked for came.
bool take_return_stop();

// Called, if set (a profiler), after each call and each return with the
// depth it left.
void listen_to_calls(void (*listener)(bool call, size_t depth));

// A JAL at `address` linked `link` and went to `target`.
inline void note_call(uint32_t address, unsigned link, uint32_t target) {
    using namespace call_stack_state;
    if (link == 0) return;
    frames[depth & (frames_kept - 1)] = {address + 1, target, reg[stack_pointer], link};
    ++depth;
    if (listener) [[unlikely]]
        listener(true, depth);
}

// A JR through `through` went to `target`.
inline void note_register_jump(unsigned through, uint32_t target) {
    using namespace call_stack_state;
    if (depth != 0 && frame_at_depth(depth).return_address == target) [[likely]]
        return returned_to(depth - 1);
    resynchronise(through, target);
}
