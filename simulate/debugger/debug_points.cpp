// The numbered breakpoints and watchpoints of the debug console.
#include "simulate/debugger/debug_points.h"

#include <algorithm>

#include "simulate/engines/stop_requests.h"

namespace {

std::vector<debug_point> points;
int last_number = 0;

void request(const debug_point& point) {
    if (point.kind == point_kind::breakpoint)
        set_breakpoint(point.address);
    else
        watch_word(point.address);
}

void withdraw(const debug_point& point) {
    if (point.kind == point_kind::breakpoint)
        clear_breakpoint(point.address);
    else
        unwatch_word(point.address);
}

}  // namespace

point_added add_point(point_kind kind, uint32_t address) {
    for (const debug_point& point : points)
        if (point.kind == kind && point.address == address) return {point.number, false};
    points.push_back({++last_number, kind, address});
    request(points.back());
    return {last_number, true};
}

bool delete_point(int number) {
    auto found =
        std::find_if(points.begin(), points.end(), [&](const debug_point& p) { return p.number == number; });
    if (found == points.end()) return false;
    withdraw(*found);
    points.erase(found);
    return true;
}

void delete_all_points() {
    for (const debug_point& point : points) withdraw(point);
    points.clear();
}

const std::vector<debug_point>& debug_points() { return points; }
