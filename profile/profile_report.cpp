// The report's text: header, flat profile, call graph, words.
#include "profile/profile_report.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "profile/function_costs.h"
#include "profile/profile_words.h"

namespace {

[[gnu::format(printf, 2, 3)]] void add(std::string& text, const char* format, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    text.append(line, std::min<size_t>(static_cast<size_t>(n), sizeof line - 1));
}

double share(uint64_t part, uint64_t whole) {
    return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

std::string header(const run_profile& p) {
    std::string text =
        "# simulate profile of " + p.image_name +
        (p.ended ? ": the run ended\n" : ": the run was aborted, these are its counts so far\n");
    if (p.image) add(text, "image %" PRIu32 " 0x%08" PRIX32 "\n", p.image->bytes, p.image->checksum);
    add(text, "TOTAL %" PRIu64 "\nFERR %" PRIu64 "\nPFERR %" PRIu64 "\nLERR %" PRIu64 "\n", p.total, p.ferr,
        p.pferr, p.lerr);
    if (p.clock_mhz) add(text, "cycles %" PRIu64 " (%g MHz)\n", p.cycles, *p.clock_mhz);
    if (p.calls_not_followed)
        add(text, "# %" PRIu64 " calls nested too deep were counted in the context that made them\n",
            p.calls_not_followed);
    return text;
}

std::string flat_profile(const run_profile& p, const std::vector<function_cost>& costs) {
    const bool timed = p.clock_mhz.has_value();
    std::string text =
        "Flat profile: the instructions of each function's own words (self), and with those of the calls\n"
        "it made (inclusive), the calls made to it and its words' cache events; the most self first\n\n";
    add(text,
        "        self   self%%  total%%     inclusive  incl%%        calls       FERR      PFERR       LERR%s  function\n",
        timed ? "        cycles  cycles%" : "");
    uint64_t running = 0;
    for (const function_cost& c : costs) {
        running += c.self;
        add(text,
            "%12" PRIu64 " %7.2f %7.2f %13" PRIu64 " %6.2f %12" PRIu64 " %10" PRIu64 " %10" PRIu64
            " %10" PRIu64,
            c.self, share(c.self, p.total), share(running, p.total), c.inclusive, share(c.inclusive, p.total),
            c.calls, c.ferr, c.pferr, c.lerr);
        if (timed) add(text, " %13" PRIu64 " %8.2f", c.cycles, share(c.cycles, p.cycles));
        text += "  " + p.functions[c.function].name + "\n";
    }
    return text;
}

std::string call_graph(const run_profile& p, const std::vector<function_cost>& costs) {
    std::vector<size_t> index(p.functions.size());
    for (size_t i = 0; i < costs.size(); ++i) index[costs[i].function] = i + 1;
    const auto named = [&](uint32_t f) {
        return p.functions[f].name + " [" + std::to_string(index[f]) + "]";
    };
    std::string text =
        "Call graph: each function on the line of its index, its callers above it with the calls they\n"
        "made to it, its callees below it with the calls made to them and their inclusive instructions\n"
        "from those calls; in the order of the flat profile\n\n";
    text += "index          self     inclusive        calls  function\n";
    for (size_t i = 0; i < costs.size(); ++i) {
        const function_cost& c = costs[i];
        for (const call_edge& e : c.callers)
            add(text, "%33s %12" PRIu64 "      %s\n", "", e.calls, named(e.function).c_str());
        add(text, "%-6s %12" PRIu64 " %13" PRIu64 " %12" PRIu64 "  %s\n",
            ("[" + std::to_string(i + 1) + "]").c_str(), c.self, c.inclusive, c.calls,
            named(c.function).c_str());
        for (const call_edge& e : c.callees)
            add(text, "%19s %13" PRIu64 " %12" PRIu64 "      %s\n", "", e.inclusive, e.calls,
                named(e.function).c_str());
        text += "\n";
    }
    return text;
}

}  // namespace

std::string profile_report(const run_profile& profile) {
    const std::vector<function_cost> costs = function_costs(profile);
    return header(profile) + "\n" + flat_profile(profile, costs) + "\n" + call_graph(profile, costs) +
           words_section(profile);
}
