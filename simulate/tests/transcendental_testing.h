// Shared by the tests of the transcendental units.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "simulate/core/host_float.h"
#include "simulate/transcendental/cordic.h"

// The tests start like the simulator does: the host floating-point setting
// first, then the CORDIC tables.
class host_setup : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        set_host_float_mode();
        cordic_init();
    }
};

// Worst-case error of a rotation on the folded range [0, pi/4]: the angle left
// over after the last step (at most a[29] = 2^-29), plus 30 steps that each
// round X and Y to half an ulp of a value below 1 (2^-25 each, sqrt(2) * 2^-25
// as a vector), carried on by the later rotations with a growth of at most
// 1 / r < 1.65. About 2.1e-6.
inline const double rotation_error_bound = 0x1p-29 + 30 * std::sqrt(2.0) * 1.65 * 0x1p-25;
