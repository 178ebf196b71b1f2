#include "fpucheck/evaluation.h"

#include "fpucheck/report.h"
#include "fpucheck/word_conversion.h"

namespace {

// Operands and sums must lie strictly inside this bound, just under 2^127.
constexpr double range_bound = 1.70141183460469e38;
// A last-place unit relative to a magnitude, just under 2^-23.
constexpr double relative_unit = 1.19209289550781e-7;
// The smallest unit, just above 2^-126.
constexpr double unit_floor = 1.17549435082229e-38;
constexpr double percent = 100;

bool in_range(double x) { return -range_bound < x && x < range_bound; }

}  // namespace

sum_error measure_sum(uint32_t a, uint32_t b, uint32_t r) {
    double da = ltod(a);
    double db = ltod(b);
    sum_error e;
    e.sum = da + db;
    e.result = ltod(r);
    e.expected = dtol(e.sum);
    e.err = 0.0;
    if (in_range(da) && in_range(db) && in_range(e.sum))
        e.err = e.sum < 0 ? e.sum - e.result : e.result - e.sum;
    e.unit = unorm(unorm(unorm(da * relative_unit, db * relative_unit), e.sum * relative_unit), unit_floor);
    e.pct = e.err * percent / e.unit;
    return e;
}

record_outcome record_error(error_records& records, double pct) {
    if (pct > records.largest) {
        records.largest = pct;
        return pct >= percent ? record_outcome::stop : record_outcome::record;
    }
    if (pct < records.smallest) {
        records.smallest = pct;
        return pct <= -percent ? record_outcome::stop : record_outcome::record;
    }
    return record_outcome::none;
}

pair_verdict evaluate_pair(error_records& records, uint32_t a, uint32_t b, uint32_t r) {
    sum_error e = measure_sum(a, b, r);
    record_outcome outcome = record_error(records, e.pct);
    if (outcome == record_outcome::none) return {outcome, ""};
    return {outcome, report_block(a, b, r, e)};
}
