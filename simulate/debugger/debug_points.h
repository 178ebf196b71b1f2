// The debug console's breakpoints and watchpoints, numbered in the order
// they were set, as `info breakpoints` lists them and `delete N` names them.
//
// Breakpoints and watched words are stop requests of the engines
// (stop_requests.h), which cost a run nothing until they are reached. A read
// of a word (rwatch, awatch) and a value that an expression of registers
// computes (watch r1) are seen by an instruction observer (engines/engine.h),
// which runs the program on the table loop while such a point is enabled.
//
// A stop at a point counts as a hit of it; a point whose condition is false
// at that moment, or that still has hits to ignore, lets the run go on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulate/debugger/expression.h"
#include "simulate/engines/engine.h"

enum class point_kind {
    breakpoint,         // before the instruction at `address` runs
    watchpoint,         // after a STORE writes the word at `address`
    read_watchpoint,    // after a LOAD reads it
    access_watchpoint,  // after either
    value_watchpoint,   // after an instruction that changes the value of `watched`
};

struct debug_point {
    int number;
    point_kind kind;
    uint32_t address = 0;
    bool temporary = false;  // deleted after its first stop (tbreak)
    bool enabled = true;
    std::optional<expression> condition = std::nullopt;
    uint64_t ignore_count = 0;  // hits still to pass over
    uint64_t hits = 0;
    std::optional<expression> watched = std::nullopt;  // of a value watchpoint
    uint32_t last_value = 0;                           // its value when last looked at
};

// Sets a point and returns its number. A breakpoint or a word's watchpoint
// of the same kind, without a condition and permanent, that is already at
// `address` is not set again: its number comes back, with is_new false.
struct point_added {
    int number;
    bool is_new;
};
point_added add_point(point_kind kind, uint32_t address, bool temporary = false,
                      std::optional<expression> condition = std::nullopt);
// A value watchpoint on `watched`, its value now its first one; nullopt with
// `error` set when it has none now.
std::optional<int> add_value_watch(expression watched, std::optional<expression> condition,
                                   std::string& error);

debug_point* find_point(int number);
// False when no point has that number.
bool delete_point(int number);
// Every point goes, and the numbers start from 1 again.
void delete_all_points();
void enable_point(debug_point& point, bool enabled);

const std::vector<debug_point>& debug_points();

// What a stop of the engines means for the points: the ones that it hits
// (enabled, at its place, of a kind that it is), in their order.
struct point_hit {
    int number;
    // For a word's watchpoints: the word's value before and after a write
    // that hit it, or the value that a read found; for a value watchpoint
    // its old and new value.
    bool read = false;
    uint32_t before = 0, after = 0;
};
// The hits of a stop (a breakpoint at pc, a write watched, the observer's
// request) that do stop the run: each hit is counted, and one whose
// condition is false or that has hits left to ignore does not stop it. A
// condition that cannot be evaluated stops it, with `error` saying why.
std::vector<point_hit> stopping_hits(stop_reason why, std::string& error);
// The points hit as the run goes on again: the values of the value
// watchpoints are taken as they are now.
void points_resume();

// Removes the temporary points among `hits`.
void delete_temporary(const std::vector<point_hit>& hits);

// "Breakpoint", "Watchpoint", "Read watchpoint", "Access watchpoint".
std::string point_name(point_kind kind);
