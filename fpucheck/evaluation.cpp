#include "fpucheck/evaluation.h"

#include "fpucheck/report.h"
#include "fpucheck/word_conversion.h"

namespace {

// Operands and results must lie strictly inside this bound, just under 2^127.
constexpr double range_bound = 1.70141183460469e38;
constexpr double percent = 100;

bool in_range(double x) { return -range_bound < x && x < range_bound; }

}  // namespace

result_error measure_result(operation op, uint32_t a, uint32_t b, uint32_t r) {
    const operation_info& o = info(op);
    double da = ltod(a);
    double db = o.operands == 2 ? ltod(b) : 0.0;
    result_error e;
    e.exact = o.exact(da, db);
    e.result = ltod(r);
    e.expected = dtol(e.exact);
    e.evaluated = in_range(da) && in_range(db) && in_range(e.exact);
    e.err = 0.0;
    if (e.evaluated) e.err = e.exact < 0 ? e.exact - e.result : e.result - e.exact;
    e.unit = o.unit(da, db, e.exact);
    e.pct = e.err * percent / e.unit;
    return e;
}

record_outcome record_error(error_records& records, double pct) {
    if (pct > records.largest) {
        records.largest = pct;
        return pct >= records.threshold ? record_outcome::stop : record_outcome::record;
    }
    if (pct < records.smallest) {
        records.smallest = pct;
        return pct <= -records.threshold ? record_outcome::stop : record_outcome::record;
    }
    return record_outcome::none;
}

pair_verdict evaluate_result(error_records& records, operation op, uint32_t a, uint32_t b, uint32_t r) {
    result_error e = measure_result(op, a, b, r);
    record_outcome outcome = record_error(records, e.pct);
    if (outcome == record_outcome::none) return {outcome, "", e};
    return {outcome, report_block(op, a, b, r, e), e};
}
