// The statistics table as JSON, for scripts:
//   {"opcodes": {"ADDI": 3, ...}, "functions": {"ADD": 1, ...},
//    "TOTAL": 9, "FERR": 8, "PFERR": 1, "LERR": 0,
//    "taken_branches": 2, "jumps": 1, "load_uses": 0,
//    "run_time_seconds": 0.000012, "instructions_per_second": 750000}
// with every mnemonic of the table in its order, then the events that a
// timing model charges (the conditional branches taken, JAL and JR, the
// LOADs whose next word reads their destination), and the speed.
#pragma once

#include <string>

std::string statistics_json(double run_seconds);
