#include "imgdelta/metrics.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

struct named_metric {
    const char* name;
    metric which;
};

constexpr named_metric metric_names[] = {
    {"ae", metric::ae},   {"pae", metric::pae},   {"mae", metric::mae},
    {"mse", metric::mse}, {"rmse", metric::rmse}, {"psnr", metric::psnr},
};

const char* name_of(metric which) {
    for (const named_metric& m : metric_names)
        if (m.which == which) return m.name;
    return "";
}

}  // namespace

std::optional<metric> metric_named(std::string_view name) {
    for (const named_metric& m : metric_names)
        if (name.size() == std::strlen(m.name) && strncasecmp(name.data(), m.name, name.size()) == 0)
            return m.which;
    return std::nullopt;
}

measure measured(metric which, const difference& counted) {
    const double top = counted.sample_max;
    const double samples = 3.0 * static_cast<double>(counted.pixels);
    const double mean_square = counted.pixels ? static_cast<double>(counted.square_sum) / samples : 0;
    switch (which) {
        case metric::ae: {
            const double differing = static_cast<double>(counted.differing);
            return {differing, counted.pixels ? differing / static_cast<double>(counted.pixels) : 0};
        }
        case metric::pae: {
            const double largest = static_cast<double>(counted.max_error);
            return {largest, largest / top};
        }
        case metric::mae: {
            const double mean = counted.pixels ? static_cast<double>(counted.absolute_sum) / samples : 0;
            return {mean, mean / top};
        }
        case metric::mse: return {mean_square, mean_square / (top * top)};
        case metric::rmse: return {std::sqrt(mean_square), std::sqrt(mean_square) / top};
        case metric::psnr: {
            const double decibels = 10 * std::log10(top * top / mean_square);
            return {decibels, decibels};
        }
    }
    return {0, 0};
}

std::string metric_line(metric which, const difference& counted) {
    const measure m = measured(which, counted);
    char text[96];
    if (which == metric::ae)
        std::snprintf(text, sizeof text, "ae: %llu", static_cast<unsigned long long>(counted.differing));
    else if (which == metric::psnr)
        std::snprintf(text, sizeof text, "psnr: %g", m.value);
    else
        std::snprintf(text, sizeof text, "%s: %g (%g)", name_of(which), m.value, m.normalised);
    return text;
}
