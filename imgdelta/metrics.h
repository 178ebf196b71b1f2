// The measures of a comparison that --metric prints, defined as the common
// image comparison tools define them: over every channel of every pixel, at
// the pictures' own scale, and normalised by their maximum value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "imgdelta/compare.h"

enum class metric { ae, pae, mae, mse, rmse, psnr };

// The metric of that name, in any case ("mae", "MAE").
std::optional<metric> metric_named(std::string_view name);

// A measure in the pictures' units and normalised to 0 .. 1.
struct measure {
    double value;
    double normalised;
};

// ae: the differing pixels (normalised: their share); pae: the largest
// channel difference; mae: the mean absolute channel difference; mse: the
// mean squared one (normalised by the maximum value squared); rmse: the root
// of mse; psnr: 10 log10(1 / normalised mse) in decibels, infinite for equal
// pictures (its "normalised" is the same).
measure measured(metric which, const difference& counted);

// The line that --metric prints: "ae: 12", "psnr: 41.9329", or the value and
// the normalised value in brackets, "mae: 1.16667 (0.00457516)"; six
// significant digits.
std::string metric_line(metric which, const difference& counted);
