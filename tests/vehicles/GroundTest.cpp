// SPDX-License-Identifier: MIT
#include "vehicles/Ground.hpp"

#include "camera/CameraOrbit.hpp"
#include "camera/InputManager.hpp"
#include "vehicles/CarObject.hpp"
#include "vehicles/VehicleTestScene.hpp"

#include <gtest/gtest.h>

namespace Pellworth::test {
namespace {

using engine::Vector3;
using Sketchway::CarObject;
using Sketchway::CarObjectStates;

// Each test acts as a player's finger on a small level: a world point is turned into a screen
// point, the press, move or lift is run for a frame, and the outcome is read from the cars, the
// ground's lock, the camera or the pointer marker. Helpers that act on the finger tick once by
// themselves, so extra ticks come on top. OnRoof lifts a car's position by 1, the height of the
// test car's box, so a press there aims at the top of the car and not at the ground beside it.
Vector3 OnRoof(Vector3 position) { return position + Vector3(0.0f, 1.0f, 0.0f); }

TEST(Ground, WhileOneCarDrawsAnotherCannotStartARoute) {
    VehicleTestScene level;
    const Vector3 left = level.OnGround(-4, 0);
    const Vector3 right = level.OnGround(4, 0);
    CarObject& first = level.AddCar(left);
    CarObject& second = level.AddCar(right);

    level.Press(OnRoof(left));
    // Press has run one frame already; the first node, and with it the lock, needs this second
    // one.
    level.Tick();
    ASSERT_TRUE(first.holdsLock());
    // The finger slides over the other car: it starts a stroke but may not make its first node.
    level.MoveTo(OnRoof(right));
    // With the frame inside MoveTo this makes three frames over the second car, more than the two
    // that gave the first car its node.
    level.Tick(2);
    EXPECT_EQ(second.state(), CarObjectStates::Draw);
    EXPECT_TRUE(second.ownNodes().empty());
    EXPECT_FALSE(second.holdsLock());
    level.Release();
    EXPECT_FALSE(level.ground().isLock);
    EXPECT_NE(first.state(), CarObjectStates::Draw);
    EXPECT_EQ(second.state(), CarObjectStates::Draw) << "a stroke without a node stays open";
}

TEST(Ground, InSyncModeTheCarsStartOnlyAllTogether) {
    VehicleTestScene level(R"(, "syncMode": true)");
    const Vector3 left = level.OnGround(-4, 0);
    const Vector3 right = level.OnGround(4, 0);
    CarObject& first = level.AddCar(left);
    CarObject& second = level.AddCar(right);

    level.Stroke(OnRoof(left), {level.OnGround(-4, 4)});
    // Spare frames in which the first car could wrongly set off alone; it must still be waiting
    // after them.
    level.Tick(5);
    EXPECT_EQ(first.state(), CarObjectStates::Ready);
    level.Stroke(OnRoof(right), {level.OnGround(4, 4)});
    // The last missing route releases both cars, and one frame is enough for it.
    level.Tick();
    EXPECT_EQ(first.state(), CarObjectStates::Moving);
    EXPECT_EQ(second.state(), CarObjectStates::Moving);
}

TEST(Ground, InSyncModeADestroyedCarDoesNotHoldTheOthersBack) {
    VehicleTestScene level(R"(, "syncMode": true)");
    const Vector3 left = level.OnGround(-4, 0);
    CarObject& first = level.AddCar(left);
    CarObject& second = level.AddCar(level.OnGround(4, 0));
    level.Stroke(OnRoof(left), {level.OnGround(-4, 4)});
    ASSERT_EQ(first.state(), CarObjectStates::Ready);
    // The second car never gets a route, so the first can leave Ready only if the ground stops
    // waiting for a car that is gone.
    engine::Destroy(second.gameObject());
    level.Tick(2);
    EXPECT_EQ(first.state(), CarObjectStates::Moving);
}

TEST(Ground, TheOrbitCameraRestsWhileACarHoldsTheDrawingLock) {
    VehicleTestScene level;
    engine::GameObject& rig = level.scene().CreateGameObject("Rig");
    rig.AddComponent<SceneManagement::InputManager>();
    auto& orbit = rig.AddComponent<SceneManagement::CameraOrbit>();
    const Vector3 at = level.OnGround(0, 0);
    level.AddCar(at);

    level.Tick();
    // Checked before the press, so that the later false can only come from the drawing.
    EXPECT_TRUE(orbit.Enable);
    level.Press(OnRoof(at));
    level.Tick(2);
    ASSERT_TRUE(level.ground().isLock);
    EXPECT_FALSE(orbit.Enable);
    // The finger is off the car now, but the stroke goes on, so the camera must keep still until
    // the lift.
    level.MoveTo(level.OnGround(0, 4));
    EXPECT_FALSE(orbit.Enable);
    level.Release();
    level.Tick();
    EXPECT_TRUE(orbit.Enable);
}

TEST(Ground, ThePointerMarkerFollowsThePointerAndHidesOffTheField) {
    VehicleTestScene level;
    const engine::Ref<engine::GameObject> gizmo = level.ground().pointerMarker();
    level.Press(level.OnGround(3, 7));
    EXPECT_TRUE(gizmo->activeSelf());
    EXPECT_NEAR(glm::distance(gizmo->transform().position(), level.OnGround(3, 7)), 0.0f, 1e-3f);
    // The ground spans x from -15 to 15, so a pointer at x = 40 meets no surface.
    level.MoveTo(level.OnGround(40, 7));
    EXPECT_FALSE(gizmo->activeSelf());
}

TEST(Ground, WithoutAShownMarkerAFreshOneFollowsThePointerUnseen) {
    VehicleTestScene level(R"(, "gizmoEnable": false)");
    level.Tick();
    const engine::Ref<engine::GameObject> gizmo = level.ground().pointerMarker();
    ASSERT_TRUE(gizmo);
    EXPECT_EQ(gizmo->name(), "gizmo");
    // The template's own child is also called gizmo; having no parent is what tells the fresh
    // marker from it.
    EXPECT_EQ(gizmo->transform().parent(), nullptr);
    level.Press(level.OnGround(-2, 5));
    EXPECT_NEAR(glm::distance(gizmo->transform().position(), level.OnGround(-2, 5)), 0.0f, 1e-3f);
    level.MoveTo(level.OnGround(40, 7));
    // Off the field this marker stays active, unlike the shown one in the test above.
    EXPECT_TRUE(gizmo->activeSelf());

    // The marker goes with the surface.
    engine::Destroy(level.ground().gameObject());
    level.Tick();
    // Without a parent the marker does not go as a child of the ground would, so the Ref turns
    // empty only if the marker is removed along with it.
    EXPECT_FALSE(gizmo);
}

}  // namespace
}  // namespace Pellworth::test
