// The progress line of a long bounded run, on standard error when that is a
// terminal: redrawn in place, a few times a second at most, and erased
// before anything else is written.
#pragma once

#include <cstdint>
#include <string>

struct progress_figures {
    uint64_t pairs = 0;       // tested so far
    uint64_t pair_limit = 0;  // --pairs, 0 for none
    double elapsed = 0;       // seconds since the first cycle
    double second_limit = 0;  // --seconds, 0 for none
    uint64_t records = 0;     // report blocks so far
};

// The line's text: pairs, rate, records and the time left, as far as known.
std::string progress_line(const progress_figures& figures);

class progress_meter {
public:
    // A meter that is not shown draws nothing.
    explicit progress_meter(bool shown) : shown_(shown) {}
    // Whether a line is due at `elapsed`: the first after a second, then
    // every quarter of a second.
    bool due(double elapsed) const { return shown_ && elapsed >= next_; }
    // Draws the figures' line on standard error when it is due.
    void update(const progress_figures& figures);
    // Erases the line, if one is drawn.
    void clear();

private:
    bool shown_;
    bool drawn_ = false;
    double next_ = 1.0;
};
