#include "fpucheck/progress.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

constexpr double interval = 0.25;
// Carriage return and "erase to the end of the line".
const char erase[] = "\r\033[K";

}  // namespace

std::string progress_line(const progress_figures& f) {
    double rate = f.elapsed > 0 ? f.pairs / f.elapsed : 0;
    char text[160];
    int n = std::snprintf(text, sizeof text, "fpucheck: %" PRIu64, f.pairs);
    if (f.pair_limit != 0) n += std::snprintf(text + n, sizeof text - n, " of %" PRIu64, f.pair_limit);
    n += std::snprintf(text + n, sizeof text - n, " pairs, %.0f pairs/s, %" PRIu64 " record%s", rate,
                       f.records, f.records == 1 ? "" : "s");
    // The time left: to the end of --seconds, or to the last pair at the
    // rate so far, whichever comes first.
    double left = -1;
    if (f.second_limit > 0) left = std::max(0.0, f.second_limit - f.elapsed);
    if (f.pair_limit != 0 && rate > 0) {
        double to_last = static_cast<double>(f.pair_limit - std::min(f.pairs, f.pair_limit)) / rate;
        left = left < 0 ? to_last : std::min(left, to_last);
    }
    if (left >= 0) std::snprintf(text + n, sizeof text - n, ", %.0f s left", left);
    return text;
}

void progress_meter::update(const progress_figures& figures) {
    if (!due(figures.elapsed)) return;
    std::fprintf(stderr, "%s%s", erase, progress_line(figures).c_str());
    std::fflush(stderr);
    drawn_ = true;
    next_ = figures.elapsed + interval;
}

void progress_meter::clear() {
    if (!drawn_) return;
    std::fputs(erase, stderr);
    std::fflush(stderr);
    drawn_ = false;
}
