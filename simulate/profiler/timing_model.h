// A timing model of the user's pipeline (simulate --timing FILE) and the
// cycle estimate it gives a run. The file holds `key = value` lines; '#'
// starts a comment, blank lines are left out:
//
//   clock_mhz = 100               the clock, in MHz (required)
//   cycles.default = 1            an instruction without a line of its own (1)
//   cycles.FMUL = 3               any mnemonic of the instruction lists, in any
//                                 letter case: SLL3 one code, SLL the eight of
//                                 the group, CALC every function code without
//                                 a line of its own
//   penalty.taken_branch = 2      per conditional branch taken
//   penalty.jump = 1              per JAL and JR
//   penalty.load_use = 1          per LOAD whose next word reads its destination
//   penalty.FERR = 10             per miss of each cache model (PFERR's are
//   penalty.PFERR = 2             FERR's too: both penalties apply)
//   penalty.LERR = 10
//
// Cycles and penalties are whole numbers from 0 to 10000 (a penalty is 0
// when absent), the clock a number above 0 up to 1000000. The estimate:
//   the sum over the instructions executed of their cycles
//   + taken_branch x the conditional branches taken
//   + jump x (JAL + JR executed) + load_use x the load-use pairs
//   + FERR x FERR + PFERR x PFERR + LERR x LERR,
// every count exact and the same on every engine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "isa/encoding.h"

struct timing_model {
    double clock_mhz = 0;
    std::array<uint32_t, opcode_count> opcode_cycles{};      // CALC's unused: its function codes count
    std::array<uint32_t, function_count> function_cycles{};  // undefined codes too
    uint32_t taken_branch = 0, jump = 0, load_use = 0, ferr = 0, pferr = 0, lerr = 0;
};

struct timing_reading {
    timing_model model;
    std::string error;  // "FILE:LINE: what is wrong", or empty
};
// The model in `text`, read from the file `file_name` (for the errors).
timing_reading read_timing_model(std::string_view text, const std::string& file_name);

// What an instruction word costs each time it executes, before the events:
// its cycles, and the jump penalty of a JAL or JR (by opcode, then by
// function code: the weights of the profile's words).
std::array<uint32_t, opcode_count + function_count> instruction_weights(const timing_model& model);

// The counts of a run that the estimate is made of.
struct run_events {
    const int64_t* op_count;    // opcode_count counters
    const int64_t* fnct_count;  // function_count counters
    uint64_t taken_branches, load_uses, ferr, pferr, lerr;
};
uint64_t estimated_cycles(const timing_model& model, const run_events& events);

// A word's share: its weighted executions and its events at their penalties.
uint64_t word_cycles(const timing_model& model, uint64_t weighted, uint64_t taken, uint64_t load_uses,
                     uint64_t ferr, uint64_t pferr, uint64_t lerr);

// "estimated cycles: N\nCPI: X.XXX\ntime at M MHz: S s\n".
std::string estimate_lines(const timing_model& model, uint64_t cycles, uint64_t instructions);
