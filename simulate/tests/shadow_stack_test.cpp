// The shadow call stack on the tested engine: calls push, returns pop,
// longjmp-like jumps resynchronise, a stop comes when a frame returns, and
// nothing is kept while calls are not tracked.
#include "simulate/engines/shadow_stack.h"

#include <gtest/gtest.h>

#include "simulate/engines/stop_requests.h"
#include "simulate/tests/assembled.h"
#include "simulate/tests/engine_choice.h"

namespace {

// fib(5) by the calling convention: a1 in, a1 out; `leaf` is where n < 2.
const char fib_program[] = R"(
start:  LI sp, 0x100000
        LI a1, 5
        CALL fib
main_after:
        HALT
fib:    ENTER
        PUSH s0
        BLI a1, 2, leaf
        MOV s0, a1
        ADDI a1, a1, -1
        CALL fib
first_after:
        MOV t0, a1
        ADDI a1, s0, -2
        MOV s0, t0
        CALL fib
second_after:
        ADD a1, a1, s0
        B done
leaf:   NOP
done:   POP s0
        LEAVE
        RET
)";

class CallStack : public ::testing::Test {
protected:
    void SetUp() override {
        reset_machine();
        track_calls(true);
        enable_interrupt_requests();
    }
    void TearDown() override { reset_machine(); }

    void load(const char* source) {
        assembly program = assemble(source);
        ASSERT_TRUE(program.errors.empty()) << error_text(program.errors[0]);
        for (size_t i = 0; i < program.words.size(); ++i) mem[i] = program.words[i];
        labels = program.map;
    }
    uint32_t label(const char* name) const { return static_cast<uint32_t>(labels.find(name)->value); }
    stop_reason run(uint64_t budget = 100000) {
        uint64_t left = budget;
        return execute(tested_engine(), left);
    }

    symbol_map labels;
};

TEST_F(CallStack, CallsPushAndReturnsPop) {
    load(fib_program);
    set_breakpoint(label("leaf"));
    ASSERT_EQ(run(), stop_reason::breakpoint);
    // fib(5) -> fib(4) -> fib(3) -> fib(2) -> fib(1), each from its first call.
    ASSERT_EQ(call_depth(), 5u);
    ASSERT_EQ(frames_held(), 5u);
    for (size_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(frame_from_top(n).return_address, label("first_after"));
        EXPECT_EQ(frame_entry(frame_from_top(n)), label("fib"));
        EXPECT_EQ(frame_link(frame_from_top(n)), link_register);
    }
    EXPECT_EQ(frame_from_top(4).return_address, label("main_after"));
    EXPECT_EQ(frame_from_top(4).caller_sp, 0x100000u);
    // Each call of fib takes three words of stack: its record and s0.
    EXPECT_EQ(frame_from_top(3).caller_sp, 0x100000u - 3);
    // Back at main, every frame has returned: fib(5) is 5.
    clear_breakpoint(label("leaf"));
    set_breakpoint(label("main_after"));
    ASSERT_EQ(run(), stop_reason::breakpoint);
    EXPECT_EQ(call_depth(), 0u);
    EXPECT_EQ(reg[1], 5u);
}

// finish and next: the run stops right after the return of the frame of a
// depth, at its return address, however deep the calls in between go.
TEST_F(CallStack, AStopWhenAFrameReturns) {
    load(fib_program);
    set_breakpoint(label("leaf"));
    ASSERT_EQ(run(), stop_reason::breakpoint);
    clear_breakpoint(label("leaf"));
    // fib(2), depth 4, returns to fib(3) at first_after...
    stop_when_depth_below(4);
    EXPECT_EQ(run(), stop_reason::requested);
    EXPECT_TRUE(take_return_stop());
    EXPECT_FALSE(take_return_stop());
    EXPECT_EQ(static_cast<uint32_t>(pc), label("first_after"));
    EXPECT_EQ(call_depth(), 3u);
    EXPECT_EQ(reg[1], 1u);  // fib(2)
    // ... and the outermost call returns to main with fib(5), through all
    // the calls that fib(4) and fib(3) make meanwhile.
    stop_when_depth_below(1);
    EXPECT_EQ(run(), stop_reason::requested);
    EXPECT_EQ(static_cast<uint32_t>(pc), label("main_after"));
    EXPECT_EQ(reg[1], 5u);
    // Nothing asked for, nothing stops.
    EXPECT_EQ(run(), stop_reason::ended);
}

// The jumps that are no plain return, each program ending at `end` with the
// depth it should leave.
TEST_F(CallStack, JumpsThatAreNoPlainReturnResynchronise) {
    const struct {
        const char* name;
        const char* source;
        size_t depth;
    } cases[] = {
        {"a return past an inline word", R"(
        CALL f
        .word 7                 ; f's argument
end:    HALT
f:      LOAD a1, 0(lr)
        JR lr, 1
)",
         0},
        {"a longjmp to a caller's return address", R"(
        LI t5, back
        CALL f
back:
end:    HALT
f:      CALL g
        RET
g:      JR t5, 0                ; past f, straight back to the first caller
)",
         0},
        {"a longjmp that restores sp", R"(
        LI sp, 100
        LI t5, resume
        CALL f
        NOP
resume:
end:    HALT
f:      ADDI sp, sp, -5
        CALL g                  ; g's call made with sp 95
        RET
g:      LI sp, 100
        JR t5, 0                ; to no return address: g's frame goes, f's stays
)",
         1},
        {"a jump through a table", R"(
        CALL f
end:    HALT
f:      LI t0, case
        JR t0, 0                ; no return: f's frame stays
case:   B end
)",
         1},
        {"a jump that links r0", R"(
        JAL r0, f
end:    HALT
f:      B end
)",
         0},
        {"a private link register", R"(
        JAL t3, f
        B end
f:      JAL t4, g
        JR t3, 0
g:      JR t4, 0
end:    HALT
)",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_machine();
        track_calls(true);
        load(c.source);
        set_breakpoint(label("end"));
        EXPECT_EQ(run(), stop_reason::breakpoint);
        EXPECT_EQ(call_depth(), c.depth);
    }
}

// A call that never returns, over and over: the outermost frames are held,
// the deeper calls counted.
TEST_F(CallStack, TheDeepestFramesAreKept) {
    load(R"(
        LI t0, 1048580
again:  ADDI t0, t0, -1
        BEI t0, 0, end
        JAL lr, again           ; a call whose frame never returns
end:    HALT
)");
    EXPECT_EQ(run(10000000), stop_reason::ended);
    EXPECT_EQ(call_depth(), 1048579u);
    EXPECT_EQ(frames_held(), shadow_stack_state::frames_kept);
    EXPECT_EQ(frame_from_top(0).return_address, label("end"));
}

TEST_F(CallStack, NothingIsKeptWhileCallsAreNotTracked) {
    track_calls(false);
    load(fib_program);
    set_breakpoint(label("leaf"));
    ASSERT_EQ(run(), stop_reason::breakpoint);
    EXPECT_EQ(call_depth(), 0u);
    // Tracking starts with an empty stack.
    track_calls(true);
    clear_breakpoint(label("leaf"));
    set_breakpoint(label("main_after"));
    ASSERT_EQ(run(), stop_reason::breakpoint);
    EXPECT_EQ(call_depth(), 0u);
    EXPECT_EQ(reg[1], 5u);
}

}  // namespace
