// tracecmp's command line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "tracecmp/trace_format.h"

struct tracecmp_options {
    std::string expected, actual;
    std::array<bool, trace_fields> fields{};  // none set: those both files have
    int context = 5;
    uint64_t max = 1;
    std::optional<std::string> image;
};

// The options of `argv`, or nullopt after printing the help or the version
// (`status` 0) or a usage error (`status` 2) on standard output or error.
std::optional<tracecmp_options> parse_options(int argc, char** argv, int& status);
