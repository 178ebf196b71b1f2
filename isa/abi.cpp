#include "isa/abi.h"

#include <charconv>

std::optional<unsigned> abi_register(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const abi_register_run& run : abi_register_runs) {
        if (lower.rfind(run.name, 0) != 0) continue;
        const std::string_view rest = std::string_view(lower).substr(run.name.size());
        if (run.count == 1) {
            if (rest.empty()) return run.first;
            continue;
        }
        // Digits without a leading zero: t1, t10, not t01.
        if (rest.empty() || (rest.size() > 1 && rest[0] == '0')) continue;
        unsigned number = 0;
        auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        if (error != std::errc() || end != rest.data() + rest.size()) continue;
        if (number >= run.first_number && number - run.first_number < run.count)
            return run.first + number - run.first_number;
    }
    return std::nullopt;
}

std::string abi_name(unsigned reg) {
    for (const abi_register_run& run : abi_register_runs)
        if (reg >= run.first && reg - run.first < run.count)
            return std::string(run.name) +
                   (run.count == 1 ? "" : std::to_string(reg - run.first + run.first_number));
    return "r" + std::to_string(reg);
}
