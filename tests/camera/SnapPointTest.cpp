// SPDX-License-Identifier: MIT
#include "camera/SnapPoint.hpp"

#include <gtest/gtest.h>

namespace SceneManagement {
namespace {

using engine::Vector3;

// The direction is (cos, 0, -sin) of the pivot angle, so 90 points along -z and not +z. The
// comparison is loose because the cosine of 90 degrees is not exactly zero in floats.
TEST(SnapPoint, TheDirectionIsTheXAxisTurnedAboutTheVertical) {
    const struct {
        float pivot;
        Vector3 direction;
    } cases[] = {{0.0f, {1, 0, 0}}, {90.0f, {0, 0, -1}}, {180.0f, {-1, 0, 0}}, {-90.0f, {0, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pivot);
        const Vector3 direction = SnapPoint{c.pivot, 45.0f, 1.0f}.Direction();
        EXPECT_NEAR(direction.x, c.direction.x, 1e-5f);
        EXPECT_NEAR(direction.y, c.direction.y, 1e-5f);
        EXPECT_NEAR(direction.z, c.direction.z, 1e-5f);
    }
}

// The angle lies between the snap direction and the line from target to camera. An offset of 5
// across 10 is about 26.6 degrees and lies inside 45. Height enters in the same way: 8.39 over 10
// is 40 degrees and 11.92 over 10 is 50. The step's size is the one passed in and its sign follows
// the side, plus towards +z and minus towards -z.
TEST(SnapPoint, RegionRestAndStepFollowTheCameraAroundThePivot) {
    struct Case {
        const char* name;
        float pivot;
        Vector3 camera;
        Vector3 target;
        bool inRegion;  // angle 45
        bool atRest;    // within 0.1 degrees
        float step;     // getDeltaX with 2 degrees
    };
    const Case cases[] = {
        {"on the direction", 0.0f, {10, 0, 0}, {0, 0, 0}, true, true, 2.0f},
        {"27 degrees off towards +z", 0.0f, {10, 0, 5}, {0, 0, 0}, true, false, 2.0f},
        {"27 degrees off towards -z", 0.0f, {10, 0, -5}, {0, 0, 0}, true, false, -2.0f},
        {"square to the direction", 0.0f, {0, 0, 10}, {0, 0, 0}, false, false, 2.0f},
        {"behind it", 0.0f, {-10, 0, 0}, {0, 0, 0}, false, false, 2.0f},
        {"turned with its pivot", 90.0f, {0, 0, -10}, {0, 0, 0}, true, true, 2.0f},
        {"height counts: 40 degrees up is inside", 0.0f, {10, 8.39f, 0}, {0, 0, 0}, true, false, 2.0f},
        {"height counts: 50 degrees up is outside", 0.0f, {10, 11.92f, 0}, {0, 0, 0}, false, false, 2.0f},
        {"a pivot that is not the origin", 0.0f, {10, 0, 3}, {0, 0, 3}, true, true, 2.0f},
        {"straight over the origin every test passes", 90.0f, {0, 10, 0}, {0, 0, 0}, true, true, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SnapPoint snap{c.pivot, 45.0f, 2.0f};
        EXPECT_EQ(snap.InRegion(c.camera, c.target), c.inRegion);
        EXPECT_EQ(snap.EqualToPivot(c.camera, c.target, 0.1f), c.atRest);
        // The step matters only while the camera still has to turn, so the value in rows marked as
        // at rest is not checked.
        if (!c.atRest) {
            EXPECT_EQ(snap.getDeltaX(c.camera, c.target, 2.0f), c.step);
        }
    }
}

}  // namespace
}  // namespace SceneManagement
