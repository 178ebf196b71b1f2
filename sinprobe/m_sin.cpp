#include "sinprobe/m_sin.h"

#include <cmath>
#include <limits>

#include "simulate/transcendental/angle_fold.h"
#include "sinprobe/sine_series.h"

float sinprobe::m_sin(float x) {
    if (std::isinf(x)) return std::numeric_limits<float>::quiet_NaN();
    const folded_angle f = fold_for_sine(x);
    const float result = calc_sincos(f.angle, f.cosine ? 1 : 0);
    return f.negative ? -result : result;
}
