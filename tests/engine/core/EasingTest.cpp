// SPDX-License-Identifier: MIT
#include "engine/core/Easing.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Easing, CurvesStartAtZeroEndAtOneAndBendTheirOwnWay) {
    struct Case {
        const char* name;
        float (*curve)(float);
        float atQuarter;  // known value a quarter of the way
        float atHalf;
    };
    const Case cases[] = {
        {"InQuad", Easing::InQuad, 0.0625f, 0.25f},
        {"OutCubic", Easing::OutCubic, 0.578125f, 0.875f},
        {"OutBack", Easing::OutBack, 0.8174f, 1.0877f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(c.curve(1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(c.curve(0.25f), c.atQuarter, 1e-3f);
        EXPECT_NEAR(c.curve(0.5f), c.atHalf, 1e-3f);
        // Progress outside 0..1 holds the ends, so a late or early frame never overshoots.
        EXPECT_NEAR(c.curve(-0.5f), 0.0f, 1e-6f);
        EXPECT_NEAR(c.curve(1.5f), 1.0f, 1e-6f);
    }
}

}  // namespace
}  // namespace engine
