// SPDX-License-Identifier: MIT
#include "vehicles/LeaderMark.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/CameraRig.hpp"
#include "vehicles/CarObject.hpp"
#include "vehicles/VehicleTestScene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Pellworth::test {
namespace {

using engine::Vector3;
using Sketchway::CarObject;
using Sketchway::LeaderMark;

// Checks the ring and pointer that mark a leader waiting for its first route, on a fixture that is
// both a gtest test and a whole vehicle scene. The scene base is built before the members, so the
// car can be added and the mark attached in the initializer list. Tests then move the car or the
// finger, tick, and compare the positions, scale and colour read from the mark before and after.
class LeaderMarkTest : public ::testing::Test, public VehicleTestScene {
protected:
    // The speed is fixed here so that a drawn route is driven out in a bounded number of frames.
    // The closing tick gives the mark a frame before a test looks at it.
    LeaderMarkTest()
        : car(AddCar(carAt, R"(, "speed": 10, "enableSpeedController": false)")),
          mark(car.gameObject().AddComponent<LeaderMark>()) {
        Tick();
    }

    // Returns a copy, so a colour kept from an earlier frame does not change with the ring. The
    // ring must exist and carry a MeshRenderer, as neither is checked.
    engine::Vector4 RingColor() const { return mark.ring()->GetComponent<engine::MeshRenderer>()->material().color; }

    // Must stay declared before car, and car before mark: members are initialized in this order,
    // and each one uses the one before it.
    Vector3 carAt = OnGround(0.0f, 0.0f);
    CarObject& car;
    LeaderMark& mark;
};

TEST_F(LeaderMarkTest, ARingAroundTheWaitingLeaderPulsesRedAndWhiteUnderAPointerAboveIt) {
    ASSERT_TRUE(mark.shown());
    EXPECT_TRUE(mark.pointer()->activeSelf());
    const Vector3 ring = mark.ring()->transform().position();
    EXPECT_NEAR(ring.x, carAt.x, 1e-4f);
    EXPECT_NEAR(ring.z, carAt.z, 1e-4f);
    EXPECT_LT(ring.y - carAt.y, 0.3f) << "on the ground";
    const Vector3 pointer = mark.pointer()->transform().position();
    EXPECT_GT(pointer.y - carAt.y, 1.5f) << "over the heads of the followers";
    // Straight above the car as the player sees it, wherever the car stands on the screen.
    for (const Vector3 at : {carAt, OnGround(-12.0f, 40.0f)}) {
        car.transform().SetPosition(at);
        Tick();
        // In a tilted perspective view world verticals lean away from the middle of the screen. A
        // pointer raised along y alone would therefore pass at x = 0 but drift sideways at x =
        // -12, so the comparison is made in pixels.
        const Vector3 carOnScreen = camera().WorldToScreenPoint(at);
        const Vector3 pointerOnScreen = camera().WorldToScreenPoint(mark.pointer()->transform().position());
        EXPECT_NEAR(pointerOnScreen.x, carOnScreen.x, 2.0f) << at.x << ", " << at.z;
        EXPECT_GT(pointerOnScreen.y, carOnScreen.y + 20.0f) << at.x << ", " << at.z;
    }
    // The samples below are each taken after a tick, so all of them see the car back in this one
    // place and the heights differ only by the bobbing.
    car.transform().SetPosition(carAt);

    // Over one period the ring goes from the leader's red to white and back.
    float reddest = 1.0f;
    // Both extremes start at the wrong end, 1 for red and 0 for white, so only sampled colours can
    // meet the limits.
    float whitest = 0.0f;
    std::vector<float> heights;
    for (int frame = 0; frame < 80; ++frame) {
        Tick();
        const engine::Vector4 color = RingColor();
        // Green tells the two colours apart: it is 1 in white and low in the leader's red.
        reddest = std::min(reddest, color.g);
        whitest = std::max(whitest, color.g);
        heights.push_back(mark.pointer()->transform().position().y);
    }
    EXPECT_LT(reddest, LeaderMark::kRed.g + 0.05f);
    EXPECT_GT(whitest, 0.95f);
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    EXPECT_GT(*high - *low, 0.1f) << "the pointer bobs";
}

TEST_F(LeaderMarkTest, TheMarkGoesInTheFrameAStrokeBeginsOnTheLeaderAndStaysGone) {
    Press(OnGround(6.0f, 6.0f));
    EXPECT_TRUE(mark.shown()) << "a press beside the car begins nothing";
    Release();

    // One unit up is the top of the car's box. The mark must be gone after the single frame that
    // Press runs.
    Press(carAt + Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(mark.shown());
    EXPECT_FALSE(mark.pointer()->activeSelf());
    for (const Vector3 point : {OnGround(0, 3), OnGround(0, 4)}) {
        MoveTo(point);
    }
    Release();
    // The car drives its route out and waits for more: the player knows the leader by now.
    Tick(120);
    // Makes sure the car is waiting again; otherwise a hidden mark could be put down to the car
    // still driving.
    ASSERT_TRUE(car.waitsForRoute());
    EXPECT_FALSE(mark.shown());
}

TEST_F(LeaderMarkTest, WithReducedMotionThePointerHoldsStillAndTheRingKeepsItsSize) {
    engine::CameraRig::SetReducedMotion(scene(), true);
    // The setting needs a frame to reach the mark before the reference values are taken.
    Tick();
    const Vector3 pointer = mark.pointer()->transform().position();
    const Vector3 ringScale = mark.ring()->transform().localScale();
    const engine::Vector4 color = RingColor();
    Tick(30);
    // Compared exactly, without a tolerance, so even a slight bob fails.
    EXPECT_EQ(mark.pointer()->transform().position(), pointer);
    EXPECT_EQ(mark.ring()->transform().localScale(), ringScale);
    EXPECT_NE(RingColor(), color) << "its colour still pulses";
}

}  // namespace
}  // namespace Pellworth::test
