// The sine of SIN's argument reduction, finished by the Taylor polynomials.
#pragma once

// The simulator's SIN has an m_sin of its own (on the CORDIC unit); this one
// lives in the probe's namespace.
namespace sinprobe {

// sin(x) for a host value x, reduced modulo 2 * single pi by the coarse
// step; NaN for an infinity, which the coarse step cannot reduce.
float m_sin(float x);

}  // namespace sinprobe
