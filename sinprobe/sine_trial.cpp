#include "sinprobe/sine_trial.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "sinprobe/m_sin.h"
#include "sinprobe/x_sincos.h"

static_assert(std::bit_cast<uint64_t>(reference_turn) == 0x417000000E4DB24C);

sine_trial run_trial(float x) {
    sine_trial trial{};
    trial.x = x;
    trial.a = static_cast<float>(x_sincos(2.0f * x, 0) / 2.0);
    // Formed in extended precision, rounded to double for the library call.
    const long double angle = static_cast<long double>(std::pow(0.5, 24)) * reference_turn * x;
    trial.s = static_cast<float>(std::sin(static_cast<double>(angle)));
    trial.m = sinprobe::m_sin(x);
    trial.a_error = std::fabs(trial.s - trial.a);
    trial.m_error = std::fabs(trial.s - trial.m);
    const float tolerance = static_cast<float>(std::fabs(std::exp2(-18.0) * trial.s));
    trial.a_within = tolerance > trial.a_error;
    trial.m_within = tolerance > trial.m_error;
    return trial;
}
