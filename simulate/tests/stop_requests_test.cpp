// The stop requests on every engine: an instruction limit, breakpoints,
// watched words and interrupts stop a run exactly where they say, and the
// engines agree on the machine they stop with.
#include "simulate/engines/stop_requests.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>

#include <cstring>
#include <span>
#include <vector>

#include "simulate/core/console.h"
#include "simulate/core/statistics.h"
#include "simulate/debugger/stops.h"
#include "simulate/engines/engine.h"
#include "simulate/engines/run.h"
#include "simulate/tests/assembled.h"

namespace {

const std::span<const engine_kind> engines = all_engines();

// Ten rounds of a five-word loop body that stores into `data`.
const char loop_program[] = R"(
        ADDI r5, r0, 10
loop:   ADDI r6, r6, 1              ; 1
        ADDI r7, r7, 2              ; 2
        STORE r6, data(r0)          ; 3
        ADDI r5, r5, -1             ; 4
        BNEI r5, 0, loop            ; 5
end:    JAL r0, end                 ; 6
data:   .word 0                     ; 7
)";

int64_t executed() {
    int64_t total = 0;
    for (int64_t count : op_count) total += count;
    return total;
}

// The machine as the tests compare it: registers, pc, dpc, inst, counters.
std::string machine_state() {
    std::string state;
    char text[64];
    for (uint32_t r : reg) state += std::to_string(r) + " ";
    std::snprintf(text, sizeof text, "pc %d dpc %d inst %08X ", pc, dpc, inst);
    state += text;
    for (int64_t count : op_count) state += std::to_string(count) + " ";
    state += std::to_string(fcache_count) + " " + std::to_string(pfcache_count);
    return state;
}

class StopRequests : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { reset_machine(); }
    void start() {
        reset_machine();
        load_assembly(loop_program);
    }
};

TEST_F(StopRequests, TheLimitStopsAfterExactlySoManyInstructions) {
    for (uint64_t n = 0; n <= 56; ++n) {
        std::vector<std::string> states;
        for (engine_kind engine : engines) {
            start();
            uint64_t left = n;
            stop_reason why = execute(engine, left);
            EXPECT_EQ(why, n < 52 ? stop_reason::limit : stop_reason::ended) << n << engine_name(engine);
            EXPECT_EQ(executed(), static_cast<int64_t>(std::min<uint64_t>(n, 52)))
                << n << engine_name(engine);
            states.push_back(machine_state());
            EXPECT_EQ(states.back(), states.front()) << n << engine_name(engine);
        }
    }
}

TEST_F(StopRequests, ABreakpointStopsBeforeItsInstructionEachTime) {
    for (engine_kind engine : engines) {
        start();
        set_breakpoint(4);  // in the middle of the loop's block
        for (int round = 1; round <= 10; ++round) {
            uint64_t left = no_limit;
            ASSERT_EQ(run(engine, left), run_end::breakpoint) << round;
            EXPECT_EQ(pc, 4);
            EXPECT_EQ(executed(), 4 + 5 * (round - 1));
            EXPECT_EQ(reg[5], static_cast<uint32_t>(11 - round));  // not yet decremented
        }
        uint64_t left = no_limit;
        EXPECT_EQ(run(engine, left), run_end::ended);
        EXPECT_EQ(executed(), 52);
    }
}

// The return address of a routine called from two places, set as a
// breakpoint once the calls and returns have run often enough to be
// translated and chained: the return still stops there.
TEST_F(StopRequests, ABreakpointAtAReturnAddressStopsTheReturn) {
    std::vector<std::string> states;
    for (engine_kind engine : engines) {
        reset_machine();
        load_assembly(R"(
        ADDI r5, r0, 20
loop:   JAL r63, routine
        ADDI r6, r6, 1
        JAL r63, routine
second: ADDI r7, r7, 1              ; 4
        ADDI r5, r5, -1
        BNEI r5, 0, loop
end:    JAL r0, end
routine:
        ADDI r8, r8, 1
        JR r63, 0
)");
        uint64_t warm_up = 1 + 10 * 12;  // twelve rounds of ten instructions
        EXPECT_EQ(execute(engine, warm_up), stop_reason::limit);
        set_breakpoint(4);
        for (uint32_t round = 13; round <= 14; ++round) {
            uint64_t left = no_limit;
            ASSERT_EQ(run(engine, left), run_end::breakpoint) << engine_name(engine);
            EXPECT_EQ(pc, 4);
            EXPECT_EQ(reg[6], round);
            EXPECT_EQ(reg[7], round - 1);
        }
        states.push_back(machine_state());
        EXPECT_EQ(states.back(), states.front()) << engine_name(engine);
        clear_breakpoint(4);
    }
}

TEST_F(StopRequests, ABreakpointWhereTheRunStartsDoesNotStopIt) {
    for (engine_kind engine : engines) {
        start();
        set_breakpoint(0);
        uint64_t left = no_limit;
        EXPECT_EQ(run(engine, left), run_end::ended);
        clear_breakpoint(0);
    }
}

TEST_F(StopRequests, AWatchedWordStopsAfterTheStoreThatWritesIt) {
    for (engine_kind engine : engines) {
        start();
        watch_word(7);
        for (int round = 1; round <= 10; ++round) {
            uint64_t left = no_limit;
            ASSERT_EQ(run(engine, left), run_end::watch) << round;
            EXPECT_EQ(pc, 4);
            EXPECT_EQ(watch_hit_address(), 7u);
            EXPECT_EQ(mem[7], static_cast<uint32_t>(round));
            EXPECT_EQ(executed(), 4 + 5 * (round - 1));
        }
        uint64_t left = no_limit;
        EXPECT_EQ(run(engine, left), run_end::ended);
    }
}

TEST_F(StopRequests, RequestsOnCodeThatAnEngineHasDecoded) {
    // The blocks are decoded (and translated) by a first run; the requests
    // set afterwards still stop the next run where they say.
    std::vector<std::string> states;
    for (engine_kind engine : engines) {
        start();
        uint64_t left = 12;
        execute(engine, left);
        set_breakpoint(2);
        uint64_t more = no_limit;
        EXPECT_EQ(run(engine, more), run_end::breakpoint);
        EXPECT_EQ(pc, 2);
        states.push_back(machine_state());
        EXPECT_EQ(states.back(), states.front()) << engine_name(engine);
    }
}

TEST_F(StopRequests, AnInterruptRequestedBeforeARunStopsItAtOnce) {
    for (engine_kind engine : engines) {
        start();
        enable_interrupt_requests();
        request_interrupt();
        uint64_t left = no_limit;
        EXPECT_EQ(run(engine, left), run_end::interrupt);
        EXPECT_EQ(executed(), 0);
        EXPECT_EQ(run(engine, left), run_end::ended);  // taken once, then gone
        clear_stop_requests();
    }
}

// A watch and a breakpoint on the instruction after the STORE: the console
// shows both stops in every round, the watch first.
TEST_F(StopRequests, AWatchAndABreakpointAtOnePlaceStopInTurn) {
    for (engine_kind engine : engines) {
        start();
        watch_word(7);
        set_breakpoint(4);
        char answers[] = "b b b b b b b b b b b b b b b b b b b b";
        console_input = fmemopen(answers, std::strlen(answers), "r");
        testing::internal::CaptureStdout();
        EXPECT_EQ(run_in_console(engine), run_end::ended);
        const std::string out = testing::internal::GetCapturedStdout();
        std::fclose(console_input);
        console_input = stdin;
        std::string order;
        for (size_t at = 0; (at = out.find("Message: ", at)) != std::string::npos; ++at)
            order += out[at + 9];  // W or B
        EXPECT_EQ(order, "WBWBWBWBWBWBWBWBWBWB");
        EXPECT_NE(out.find("Message: Watchpoint at 7: 0x00000009 -> 0x0000000A\n"), std::string::npos);
        clear_stop_requests();
    }
}

void interrupt_on_alarm(int) { request_interrupt(); }

// A signal handler's request stops an endless loop.
TEST_F(StopRequests, AnInterruptFromASignalHandlerStopsAnEndlessLoop) {
    struct sigaction action {
    }, previous{};
    action.sa_handler = interrupt_on_alarm;
    sigaction(SIGALRM, &action, &previous);
    for (engine_kind engine : engines) {
        reset_machine();
        load_assembly(R"(
loop:   ADDI r1, r1, 1
        JAL r0, loop
)");
        enable_interrupt_requests();
        itimerval timer{};
        timer.it_value.tv_usec = 20000;
        setitimer(ITIMER_REAL, &timer, nullptr);
        uint64_t left = no_limit;
        EXPECT_EQ(run(engine, left), run_end::interrupt);
        EXPECT_GT(reg[1], 0u);
        clear_stop_requests();
    }
    sigaction(SIGALRM, &previous, nullptr);
}

}  // namespace
