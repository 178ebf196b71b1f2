#include "fpucheck/summary.h"

#include <cinttypes>
#include <cstdio>

namespace {

std::string line(const std::string& name, const std::string& value) {
    char start[32];
    std::snprintf(start, sizeof start, "%-15s: ", name.c_str());
    return start + value + "\n";
}

// A record's percentage, with the pair that set it and the seed to repeat it.
std::string record_text(double pct, const record_pair& at, uint32_t seed) {
    int length = std::snprintf(nullptr, 0, "%f%%", pct);
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%f%%", pct);
    if (at.number == 0) return text;
    char where[96];
    std::snprintf(where, sizeof where, " at pair %" PRIu64 " of seed %" PRIu32 ": %08" PRIx32 " %08" PRIx32,
                  at.number, seed, at.a, at.b);
    return text + where;
}

std::string number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

void count_result(operation_tally& tally, const pair_verdict& verdict, uint64_t number, operand_pair pair) {
    tally.evaluated += verdict.error.evaluated;
    if (verdict.outcome == record_outcome::none) return;
    record_pair& at = verdict.error.pct > 0 ? tally.largest : tally.smallest;
    at = {number, pair.a, pair.b};
}

std::string summary_text(const run_tally& tally, const std::string& ending) {
    std::string text = std::string(72, '-') + "\nSUMMARY\n";
    text += line("seed", std::to_string(tally.seed));
    text += line("pairs tested", std::to_string(tally.tested));
    text += line("seconds", number("%.3f", tally.seconds));
    text += line("rate", number("%.0f pairs/s", tally.seconds > 0 ? tally.tested / tally.seconds : 0.0));
    for (operation op : tally.operations) {
        const operation_tally& t = tally.tallies[static_cast<int>(op)];
        std::string name = info(op).name;
        text += line(name + " evaluated", std::to_string(t.evaluated));
        text += line(name + " largest", record_text(t.records.largest, t.largest, tally.seed));
        text += line(name + " smallest", record_text(t.records.smallest, t.smallest, tally.seed));
        text += line(name + " threshold", number("%g%%", t.records.threshold));
    }
    return text + line("end", ending);
}
