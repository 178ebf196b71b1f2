#include "m_sin.h"

#include <cmath>
#include <limits>

#include "angles.h"
#include "scaling.h"
#include "sine_series.h"

float m_sin(float x) {
    if (std::isinf(x)) return std::numeric_limits<float>::quiet_NaN();
    float b = x;
    while (b > 4.0f) b = sub_2pi(b);
    if (b > pi) b = static_cast<float>(b - two_pi);
    if (b < 0) return -m_sin(-b);
    if (b > half_pi) b = static_cast<float>(pi - b);
    if (b > quarter_pi) return calc_sincos(static_cast<float>(half_pi - b), 1);
    return calc_sincos(b, 0);
}
