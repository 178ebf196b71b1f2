// The debug console's breakpoints and watchpoints, numbered in the order
// they were set, as `info breakpoints` lists them and `delete N` names them.
// Each one is a stop request of the engines (stop_requests.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

enum class point_kind { breakpoint, watchpoint };

struct debug_point {
    int number;
    point_kind kind;
    uint32_t address;
};

// Sets a point and returns its number, or returns the number of the one of
// that kind already at `address`.
struct point_added {
    int number;
    bool is_new;
};
point_added add_point(point_kind kind, uint32_t address);

// False when no point has that number.
bool delete_point(int number);
void delete_all_points();

const std::vector<debug_point>& debug_points();
