// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

#include <gtest/gtest.h>

namespace engine::test {

// Positions and directions compared component by component, within a float's rounding.
inline constexpr float kTolerance = 1e-4f;

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine::test
