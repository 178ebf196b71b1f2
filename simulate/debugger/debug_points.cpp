// The numbered breakpoints and watchpoints of the debug console, the stop
// requests and the observer that serve them, and what a stop hit.
#include "simulate/debugger/debug_points.h"

#include <algorithm>
#include <set>

#include "isa/codes.h"
#include "simulate/engines/stop_requests.h"
#include "simulate/machine.h"

namespace {

std::vector<debug_point> points;
int last_number = 0;

// The requests made for the points, so that only those are withdrawn.
std::set<uint32_t> requested_breakpoints, requested_watches;
std::vector<bool> read_watched;  // by address, while a read or access watchpoint is enabled
bool observing = false;
// What the observer saw since the last stop: reads of watched words, and
// values that changed.
std::vector<point_hit> observed;

bool watches_writes(point_kind kind) {
    return kind == point_kind::watchpoint || kind == point_kind::access_watchpoint;
}
bool watches_reads(point_kind kind) {
    return kind == point_kind::read_watchpoint || kind == point_kind::access_watchpoint;
}

void observe(const executed_instruction& executed) {
    const bool read = op(executed.word) == opcode::LOAD;
    if (read && executed.data_address < read_watched.size() && read_watched[executed.data_address]) {
        for (const debug_point& p : points)
            if (p.enabled && watches_reads(p.kind) && p.address == executed.data_address)
                observed.push_back({p.number, true, mem[p.address], mem[p.address]});
        request_stop();
    }
    for (debug_point& p : points) {
        if (!p.enabled || p.kind != point_kind::value_watchpoint) continue;
        std::string error;
        const uint32_t now = p.watched->evaluate(error).value_or(p.last_value);
        if (now == p.last_value) continue;
        observed.push_back({p.number, false, p.last_value, now});
        p.last_value = now;
        request_stop();
    }
}

// Makes the engines' requests and the observer what the enabled points need.
void sync_requests() {
    std::set<uint32_t> breaks, watches;
    bool observed_points = false;
    if (!read_watched.empty()) std::fill(read_watched.begin(), read_watched.end(), false);
    for (const debug_point& p : points) {
        if (!p.enabled) continue;
        if (p.kind == point_kind::breakpoint) breaks.insert(p.address);
        if (watches_writes(p.kind)) watches.insert(p.address);
        if (watches_reads(p.kind)) {
            if (read_watched.empty()) read_watched.assign(memory_words, false);
            read_watched[p.address] = true;
        }
        observed_points |= watches_reads(p.kind) || p.kind == point_kind::value_watchpoint;
    }
    for (uint32_t a : requested_breakpoints)
        if (!breaks.count(a)) clear_breakpoint(a);
    for (uint32_t a : breaks)
        if (!requested_breakpoints.count(a)) set_breakpoint(a);
    for (uint32_t a : requested_watches)
        if (!watches.count(a)) unwatch_word(a);
    for (uint32_t a : watches)
        if (!requested_watches.count(a)) watch_word(a);
    requested_breakpoints = std::move(breaks);
    requested_watches = std::move(watches);
    if (observed_points != observing) {
        if (observed_points)
            observe_instructions(observe);
        else
            stop_observing(observe);
        observing = observed_points;
    }
}

}  // namespace

point_added add_point(point_kind kind, uint32_t address, bool temporary,
                      std::optional<expression> condition) {
    address &= address_mask;
    if (!temporary && !condition)
        for (const debug_point& p : points)
            if (p.kind == kind && p.address == address && !p.temporary && !p.condition)
                return {p.number, false};
    debug_point point{++last_number, kind, address};
    point.temporary = temporary;
    point.condition = std::move(condition);
    points.push_back(std::move(point));
    sync_requests();
    return {last_number, true};
}

std::optional<int> add_value_watch(expression watched, std::optional<expression> condition,
                                   std::string& error) {
    std::optional<uint32_t> now = watched.evaluate(error);
    if (!now) return std::nullopt;
    debug_point point{++last_number, point_kind::value_watchpoint};
    point.watched = std::move(watched);
    point.last_value = *now;
    point.condition = std::move(condition);
    points.push_back(std::move(point));
    sync_requests();
    return last_number;
}

debug_point* find_point(int number) {
    for (debug_point& p : points)
        if (p.number == number) return &p;
    return nullptr;
}

bool delete_point(int number) {
    auto found =
        std::find_if(points.begin(), points.end(), [&](const debug_point& p) { return p.number == number; });
    if (found == points.end()) return false;
    points.erase(found);
    sync_requests();
    return true;
}

void delete_all_points() {
    points.clear();
    last_number = 0;
    sync_requests();
}

void enable_point(debug_point& point, bool enabled) {
    point.enabled = enabled;
    if (enabled && point.kind == point_kind::value_watchpoint) {
        std::string error;
        point.last_value = point.watched->evaluate(error).value_or(point.last_value);
    }
    sync_requests();
}

const std::vector<debug_point>& debug_points() { return points; }

std::vector<point_hit> stopping_hits(stop_reason why, std::string& error) {
    std::vector<point_hit> candidates;
    if (why == stop_reason::breakpoint) {
        for (const debug_point& p : points)
            if (p.enabled && p.kind == point_kind::breakpoint && p.address == static_cast<uint32_t>(pc))
                candidates.push_back({p.number});
    } else if (why == stop_reason::watch) {
        const watch_change change = watch_hit_change();
        for (const debug_point& p : points)
            if (p.enabled && watches_writes(p.kind) && p.address == watch_hit_address())
                candidates.push_back({p.number, false, change.before, change.after});
    } else if (why == stop_reason::requested) {
        candidates = std::move(observed);
    }
    observed.clear();
    std::vector<point_hit> stopping;
    for (const point_hit& hit : candidates) {
        debug_point* p = find_point(hit.number);
        if (!p) continue;
        ++p->hits;
        if (p->condition) {
            std::string why_not;
            std::optional<uint32_t> holds = p->condition->evaluate(why_not);
            if (!holds) {
                error = "the condition of " + point_name(p->kind) + " " + std::to_string(p->number) +
                        " has no value: " + why_not;
                stopping.push_back(hit);
                continue;
            }
            if (*holds == 0) continue;
        }
        if (p->ignore_count > 0) {
            --p->ignore_count;
            continue;
        }
        stopping.push_back(hit);
    }
    return stopping;
}

void points_resume() {
    observed.clear();
    for (debug_point& p : points) {
        if (p.kind != point_kind::value_watchpoint || !p.enabled) continue;
        std::string error;
        p.last_value = p.watched->evaluate(error).value_or(p.last_value);
    }
}

void delete_temporary(const std::vector<point_hit>& hits) {
    for (const point_hit& hit : hits)
        if (const debug_point* p = find_point(hit.number); p && p->temporary) delete_point(hit.number);
}

std::string point_name(point_kind kind) {
    switch (kind) {
        case point_kind::breakpoint: return "Breakpoint";
        case point_kind::watchpoint: return "Watchpoint";
        case point_kind::read_watchpoint: return "Read watchpoint";
        case point_kind::access_watchpoint: return "Access watchpoint";
        case point_kind::value_watchpoint: return "Watchpoint";
    }
    return "";
}
