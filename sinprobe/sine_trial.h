// One trial of the probe: both sine approximations of an argument against
// the host library.
#pragma once

struct sine_trial {
    float x;        // the argument
    float a;        // the fixed-point reduction, x_sincos
    float s;        // the reference
    float m;        // the SIN reduction, m_sin
    float a_error;  // |s - a|
    float m_error;  // |s - m|
    bool a_within;  // tolerance > a_error
    bool m_within;  // tolerance > m_error
};

// The reference scale 2 pi K, for which x * 2 pi K / 2^24 is the angle that
// x_sincos reduces.
constexpr double reference_turn = 16777216.893968865;

sine_trial run_trial(float x);
