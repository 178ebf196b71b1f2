// The engine that a run of the simulate tests checks. CMake runs them on
// every engine: once as they are, on the default engine, and once with
// SIMULATE_ENGINE naming each of the others. The in-process tests execute on
// that engine, and the tests of the real binary pass it --engine.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "simulate/engines/engine.h"

inline engine_kind tested_engine() {
    static const engine_kind engine = [] {
        const char* name = std::getenv("SIMULATE_ENGINE");
        if (!name) return default_engine();
        std::optional<engine_kind> named = engine_named(name);
        if (!named) {
            std::fprintf(stderr, "SIMULATE_ENGINE=%s: %s\n", name, engine_names());
            std::abort();
        }
        return *named;
    }();
    return engine;
}

// simulate's arguments, with --engine in front when SIMULATE_ENGINE names
// one (without it simulate runs as it does for a user: no option at all).
inline std::vector<std::string> simulate_args(std::vector<std::string> args) {
    if (std::getenv("SIMULATE_ENGINE"))
        args.insert(args.begin(), std::string("--engine=") + engine_name(tested_engine()));
    return args;
}

// Executes at most `budget` instructions on the tested engine, until one
// ends the run or sets status; the console is left to the caller. Returns
// how many ran.
inline uint64_t run_until_stop(uint64_t budget) {
    uint64_t left = budget;
    execute(tested_engine(), left);
    return budget - left;
}
