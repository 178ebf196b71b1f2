// The statistics as JSON.
#include "simulate/core/statistics_json.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "isa/codes.h"
#include "simulate/core/statistics.h"
#include "simulate/machine.h"

namespace {

// `"NAME": count` for every entry with a mnemonic, separated by commas.
template <size_t n>
std::string counts(const std::array<const char*, n>& labels, const int64_t* count) {
    std::string text;
    for (size_t i = 0; i < n; ++i) {
        if (!labels[i]) continue;
        if (!text.empty()) text += ", ";
        text += '"' + std::string(labels[i]) + "\": " + std::to_string(count[i]);
    }
    return text;
}

}  // namespace

std::string statistics_json(double run_seconds) {
    int64_t total = 0;
    for (int64_t count : op_count) total += count;
    char timing[96];
    std::snprintf(timing, sizeof timing, "\"run_time_seconds\": %.6f, \"instructions_per_second\": %.0f",
                  run_seconds, run_seconds > 0 ? static_cast<double>(total) / run_seconds : 0.0);
    return "{\"opcodes\": {" + counts(op_label, op_count) + "},\n \"functions\": {" +
           counts(fnct_label, fnct_count) + "},\n \"TOTAL\": " + std::to_string(total) +
           ", \"FERR\": " + std::to_string(fcache_count) + ", \"PFERR\": " + std::to_string(pfcache_count) +
           ", \"LERR\": " + std::to_string(lcache_count) +
           ",\n \"taken_branches\": " + std::to_string(taken_branch_count) +
           ", \"jumps\": " + std::to_string(op_count[opcode::JAL] + op_count[opcode::JR]) +
           ", \"load_uses\": " + std::to_string(load_use_count) + ",\n " + timing + "}\n";
}
