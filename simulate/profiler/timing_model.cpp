// Reading a timing model, and the estimate.
#include "simulate/profiler/timing_model.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "isa/codes.h"
#include "isa/instruction_set.h"
#include "simulate/machine.h"

namespace {

constexpr uint32_t most_cycles = 10000;
constexpr double fastest_clock = 1000000;

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::optional<uint32_t> whole_number(std::string_view text) {
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > most_cycles)
        return std::nullopt;
    return value;
}

std::optional<double> clock(std::string_view text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value <= 0 || value > fastest_clock)
        return std::nullopt;
    return value;
}

// The codes a cycles.MNEMONIC line sets, from the least specific: 0 the
// default, 1 CALC's function codes, 2 a shift group, 3 one code.
struct cycles_target {
    int specificity;
    bool function;  // a function code (else an opcode)
    unsigned first, count;
};

std::optional<cycles_target> cycles_target_of(std::string_view mnemonic) {
    if (mnemonic == "default") return cycles_target{0, false, 0, 0};
    if (same_mnemonic(mnemonic, "CALC")) return cycles_target{1, true, 0, function_count};
    for (unsigned code = 0; code < opcode_count; ++code)
        if (code != opcode::CALC && same_mnemonic(mnemonic, op_label[code]))
            return cycles_target{3, false, code, 1};
    for (unsigned code = 0; code < function_count; ++code)
        if (fnct_label[code] && same_mnemonic(mnemonic, fnct_label[code]))
            return cycles_target{3, true, code, 1};
    if (const instruction_form* form = find_form(mnemonic); form && form->op == opcode::CALC)
        return cycles_target{2, true, form->fnct, 8};  // a shift group: its mnemonic names no single code
    return std::nullopt;
}

}  // namespace

timing_reading read_timing_model(std::string_view text, const std::string& file_name) {
    timing_reading read;
    timing_model& model = read.model;
    uint32_t default_cycles = 1;
    std::array<int, opcode_count> opcode_set{};  // the specificity that set each code's cycles
    std::array<int, function_count> function_set{};
    std::array<uint32_t, opcode_count> opcode_values{};
    std::array<uint32_t, function_count> function_values{};
    std::vector<std::string> seen;
    bool has_clock = false;
    int line_number = 0;
    const auto fail = [&](const std::string& what) {
        read.error = file_name + ":" + std::to_string(line_number) + ": " + what;
        return read;
    };
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++line_number;
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return fail("'" + std::string(line) + "' is not 'key = value'");
        const std::string key(trimmed(line.substr(0, equals)));
        const std::string_view value = trimmed(line.substr(equals + 1));
        const std::string quoted = "'" + std::string(value) + "'";
        for (const std::string& earlier : seen)
            if (earlier == key) return fail(key + " is given twice");
        seen.push_back(key);
        if (key == "clock_mhz") {
            const std::optional<double> mhz = clock(value);
            if (!mhz) return fail("clock_mhz: " + quoted + " is not a clock above 0 and up to 1000000 MHz");
            model.clock_mhz = *mhz;
            has_clock = true;
            continue;
        }
        const std::optional<uint32_t> number = whole_number(value);
        const std::string bad_number = key + ": " + quoted + " is not a whole number from 0 to 10000";
        if (key.starts_with("penalty.")) {
            const std::string_view event = std::string_view(key).substr(8);
            uint32_t* penalty = event == "taken_branch" ? &model.taken_branch
                                : event == "jump"       ? &model.jump
                                : event == "load_use"   ? &model.load_use
                                : event == "FERR"       ? &model.ferr
                                : event == "PFERR"      ? &model.pferr
                                : event == "LERR"       ? &model.lerr
                                                        : nullptr;
            if (!penalty)
                return fail("unknown key '" + key +
                            "' (penalty.taken_branch, jump, load_use, FERR, PFERR, LERR)");
            if (!number) return fail(bad_number);
            *penalty = *number;
            continue;
        }
        if (!key.starts_with("cycles.")) return fail("unknown key '" + key + "'");
        const std::optional<cycles_target> target = cycles_target_of(std::string_view(key).substr(7));
        if (!target) return fail("unknown key '" + key + "': no such mnemonic");
        if (!number) return fail(bad_number);
        if (target->specificity == 0) {
            default_cycles = *number;
            continue;
        }
        for (unsigned code = target->first; code < target->first + target->count; ++code) {
            int& set = target->function ? function_set[code] : opcode_set[code];
            if (set > target->specificity) continue;
            set = target->specificity;
            (target->function ? function_values[code] : opcode_values[code]) = *number;
        }
    }
    if (!has_clock) {
        read.error = file_name + ": no clock_mhz line";
        return read;
    }
    for (unsigned code = 0; code < opcode_count; ++code)
        model.opcode_cycles[code] = opcode_set[code] ? opcode_values[code] : default_cycles;
    for (unsigned code = 0; code < function_count; ++code)
        model.function_cycles[code] = function_set[code] ? function_values[code] : default_cycles;
    return read;
}

std::array<uint32_t, opcode_count + function_count> instruction_weights(const timing_model& model) {
    std::array<uint32_t, opcode_count + function_count> weights{};
    for (unsigned code = 0; code < opcode_count; ++code)
        weights[code] =
            model.opcode_cycles[code] + (code == opcode::JAL || code == opcode::JR ? model.jump : 0);
    for (unsigned code = 0; code < function_count; ++code)
        weights[opcode_count + code] = model.function_cycles[code];
    return weights;
}

uint64_t estimated_cycles(const timing_model& model, const run_events& events) {
    uint64_t cycles = 0;
    for (unsigned code = 0; code < opcode_count; ++code)
        if (code != opcode::CALC)
            cycles += static_cast<uint64_t>(events.op_count[code]) * model.opcode_cycles[code];
    for (unsigned code = 0; code < function_count; ++code)
        cycles += static_cast<uint64_t>(events.fnct_count[code]) * model.function_cycles[code];
    const uint64_t jumps = static_cast<uint64_t>(events.op_count[opcode::JAL] + events.op_count[opcode::JR]);
    return cycles + events.taken_branches * model.taken_branch + jumps * model.jump +
           events.load_uses * model.load_use + events.ferr * model.ferr + events.pferr * model.pferr +
           events.lerr * model.lerr;
}

uint64_t word_cycles(const timing_model& model, uint64_t weighted, uint64_t taken, uint64_t load_uses,
                     uint64_t ferr, uint64_t pferr, uint64_t lerr) {
    return weighted + taken * model.taken_branch + load_uses * model.load_use + ferr * model.ferr +
           pferr * model.pferr + lerr * model.lerr;
}

std::string estimate_lines(const timing_model& model, uint64_t cycles, uint64_t instructions) {
    char text[256];
    std::snprintf(text, sizeof text, "estimated cycles: %llu\nCPI: %.3f\ntime at %g MHz: %.9f s\n",
                  static_cast<unsigned long long>(cycles),
                  instructions ? static_cast<double>(cycles) / static_cast<double>(instructions) : 0.0,
                  model.clock_mhz, static_cast<double>(cycles) / (model.clock_mhz * 1e6));
    return text;
}
