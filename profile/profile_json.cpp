// The profile as JSON.
#include "profile/profile_json.h"

#include <cinttypes>
#include <cstdio>

#include "profile/folded_stacks.h"
#include "profile/function_costs.h"
#include "profile/text_escape.h"

namespace {

std::string field(const char* name, uint64_t value) {
    return "\"" + std::string(name) + "\": " + std::to_string(value);
}

std::string edges(const run_profile& p, const std::vector<call_edge>& list, bool with_inclusive) {
    std::string text;
    for (const call_edge& e : list) {
        if (!text.empty()) text += ", ";
        text += "{\"name\": " + json_string(p.functions[e.function].name) + ", " + field("calls", e.calls);
        if (with_inclusive) text += ", " + field("inclusive", e.inclusive);
        text += "}";
    }
    return "[" + text + "]";
}

}  // namespace

std::string profile_json(const run_profile& p) {
    const bool timed = p.clock_mhz.has_value();
    std::string text = "{\"image\": " + json_string(p.image_name);
    if (p.image) {
        char checksum[16];
        std::snprintf(checksum, sizeof checksum, "0x%08" PRIX32, p.image->checksum);
        text += ", " + field("image_bytes", p.image->bytes) + ", \"image_checksum\": \"" + checksum + "\"";
    }
    text += std::string(", \"ended\": ") + (p.ended ? "true" : "false") + ",\n " + field("TOTAL", p.total) +
            ", " + field("FERR", p.ferr) + ", " + field("PFERR", p.pferr) + ", " + field("LERR", p.lerr);
    if (timed) {
        char clock[32];
        std::snprintf(clock, sizeof clock, "%.17g", *p.clock_mhz);
        text += ", " + field("cycles", p.cycles) + ", \"clock_mhz\": " + clock;
    }
    text += ", " + field("calls_not_followed", p.calls_not_followed) + ",\n \"functions\": [";
    bool first = true;
    for (const function_cost& c : function_costs(p)) {
        const profile_function& f = p.functions[c.function];
        text += std::string(first ? "\n  " : ",\n  ") + "{\"name\": " + json_string(f.name) + ", " +
                field("start", f.start) + ", " + field("end", f.end) + ", " + field("self", c.self) + ", " +
                field("inclusive", c.inclusive) + ", " + field("calls", c.calls) + ", " +
                field("FERR", c.ferr) + ", " + field("PFERR", c.pferr) + ", " + field("LERR", c.lerr) +
                (timed ? ", " + field("cycles", c.cycles) : "") +
                ", \"callers\": " + edges(p, c.callers, false) +
                ", \"callees\": " + edges(p, c.callees, true) + "}";
        first = false;
    }
    text += "],\n \"stacks\": [";
    first = true;
    for (const folded_stack& s : folded_stacks(p)) {
        std::string names;
        for (uint32_t f : s.functions) names += (names.empty() ? "" : ", ") + json_string(stack_name(p, f));
        text += std::string(first ? "\n  " : ",\n  ") + "{\"stack\": [" + names + "], " +
                field("instructions", s.instructions) + "}";
        first = false;
    }
    text += "],\n \"words\": [";
    first = true;
    for (const profile_word& w : p.words) {
        text += std::string(first ? "\n  " : ",\n  ") + "{" + field("address", w.address) + ", " +
                field("executions", w.executions) + ", " + field("FERR", w.ferr) + ", " +
                field("PFERR", w.pferr) + ", " + field("LERR", w.lerr) +
                (timed ? ", " + field("cycles", w.cycles) : "") + "}";
        first = false;
    }
    return text + "]}\n";
}
