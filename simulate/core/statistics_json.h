// The statistics table as JSON, for scripts:
//   {"opcodes": {"ADDI": 3, ...}, "functions": {"ADD": 1, ...},
//    "TOTAL": 9, "FERR": 8, "PFERR": 1, "LERR": 0,
//    "run_time_seconds": 0.000012, "instructions_per_second": 750000}
// with every mnemonic of the table in its order, and nothing else.
#pragma once

#include <string>

std::string statistics_json(double run_seconds);
