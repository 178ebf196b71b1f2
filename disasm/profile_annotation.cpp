// The profile's columns of the listing.
#include "disasm/profile_annotation.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>

namespace {

constexpr double hot_share = 1.0;  // percent of TOTAL

std::string columns(const profile_reading& profile, bool hot, const char* share, const char* executions,
                    const char* ferr, const char* pferr, const char* lerr, const char* cycles) {
    char text[160];
    int n = std::snprintf(text, sizeof text, "%c %7s %12s %8s %8s %8s", hot ? '*' : ' ', share, executions,
                          ferr, pferr, lerr);
    if (profile.has_cycles) n += std::snprintf(text + n, sizeof text - n, " %12s", cycles);
    return std::string(text, static_cast<size_t>(n)) + " ";
}

}  // namespace

std::string annotation_heading(const profile_reading& profile) {
    return columns(profile, false, "exec%", "executions", "FERR", "PFERR", "LERR", "cycles") +
           "   address  word      instruction\n";
}

line_annotation profile_annotation(const profile_reading& profile) {
    const auto shared = std::make_shared<profile_reading>(profile);
    return [shared](const listing_entry& entry) {
        const profile_reading& p = *shared;
        const std::string blank = columns(p, false, "", "", "", "", "", "");
        if (entry.count == 0) return blank;
        profile_word sum{entry.address, 0, 0, 0, 0, 0};
        auto at = std::lower_bound(p.words.begin(), p.words.end(), entry.address,
                                   [](const profile_word& w, uint32_t a) { return w.address < a; });
        bool counted = false;
        for (; at != p.words.end() && at->address < entry.address + entry.count; ++at) {
            sum.executions += at->executions;
            sum.ferr += at->ferr;
            sum.pferr += at->pferr;
            sum.lerr += at->lerr;
            sum.cycles += at->cycles;
            counted = true;
        }
        if (!counted) return blank;
        const double share =
            p.total ? 100.0 * static_cast<double>(sum.executions) / static_cast<double>(p.total) : 0;
        char numbers[6][32];
        std::snprintf(numbers[0], sizeof numbers[0], "%.2f%%", share);
        const uint64_t values[] = {sum.executions, sum.ferr, sum.pferr, sum.lerr, sum.cycles};
        for (int i = 0; i < 5; ++i)
            std::snprintf(numbers[i + 1], sizeof numbers[i + 1], "%" PRIu64, values[i]);
        return columns(p, share >= hot_share, numbers[0], numbers[1], numbers[2], numbers[3], numbers[4],
                       numbers[5]);
    };
}
