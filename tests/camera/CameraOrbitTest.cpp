// SPDX-License-Identifier: MIT
#include "camera/CameraOrbit.hpp"

#include "app/ContentFolder.hpp"
#include "camera/InputManager.hpp"
#include "engine/core/ContentError.hpp"
#include "engine/core/LogCapture.hpp"
#include "engine/input/ScriptInputSource.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameTestScene.hpp"
#include "run/GameComponents.hpp"
#include "support/ContentCopy.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace SceneManagement {
namespace {

using engine::Vector2;
using engine::Vector3;

// A rig on a camera object with nothing else in the scene but an orbit target at the origin.
struct Rig {
    // The source is set before the InputManager exists, and the target, near limit and snap points
    // before the object wakes, so the first frame sees them all. TouchPad is set outright, so the
    // rig does not depend on which input the machine would choose.
    explicit Rig(std::vector<SnapPoint> snaps = {}) {
        scene.input().SetSource(fingers);
        engine::GameObject& object = scene.CreateGameObject("Camera");
        object.SetActive(false);  // set up before it wakes, as a scene file would
        object.AddComponent<InputManager>().inputType = InputType::TouchPad;
        orbit = &object.AddComponent<CameraOrbit>();
        orbit->target = &scene.CreateGameObject("Target");
        orbit->minDistance = 5.0f;
        orbit->snapPoints = std::move(snaps);
        object.SetActive(true);
    }

    // One finger drags sideways by `pixels` in one frame and lifts.
    void Drag(float pixels) {
        // Each step gets its own frame. Were the press and the move to share one, the finger would
        // have no earlier place to be measured from.
        fingers->Press(0, {500.0f, 500.0f});
        scene.Tick();
        fingers->Move(0, {500.0f + pixels, 500.0f});
        scene.Tick();
        fingers->Release(0);
        scene.Tick();
    }

    engine::Scene scene;
    // The scene's input reads this same source, so moving a finger here is what the rig sees in
    // the next frame.
    std::shared_ptr<engine::ScriptInputSource> fingers = std::make_shared<engine::ScriptInputSource>();
    // This points at a component inside the scene above and is good only as long as the rig lives.
    CameraOrbit* orbit = nullptr;
};

// A zoom multiplies the distance by 1 - 0.3 * zoom * sensitivity and then clamps it. From 20, two
// zooms of 1 give 14 and then 9.8, and a zoom of 1 at half sensitivity gives 17. A zoom of -5
// would give 50 and stops at 40, while 3 would give 2 and stops at 5.
TEST(CameraOrbit, ZoomTakesThirtyPercentOfTheDistancePerUnitWithinTheLimits) {
    struct Case {
        const char* name;
        float sensitivity;
        std::vector<float> zooms;
        float distance;
    };
    const Case cases[] = {
        {"no zoom", 1.0f, {0.0f}, 20.0f},
        {"one in", 1.0f, {1.0f}, 14.0f},
        {"one out", 1.0f, {-1.0f}, 26.0f},
        {"twice in shrinks the shrunk distance", 1.0f, {1.0f, 1.0f}, 9.8f},
        {"half as sensitive", 0.5f, {1.0f}, 17.0f},
        {"far out stops at the far limit", 1.0f, {-5.0f}, 40.0f},
        {"far in stops at the near limit", 1.0f, {3.0f}, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene scene;
        // No frame runs here, so the distance still is the 20 it begins with and not the 19.4 of
        // an orbit that has started.
        CameraOrbit& orbit = scene.CreateGameObject("Camera").AddComponent<CameraOrbit>();
        orbit.minDistance = 5.0f;
        orbit.scrollSensitivity = c.sensitivity;
        for (const float zoom : c.zooms) {
            orbit.Zoom(zoom);
        }
        EXPECT_NEAR(orbit.distance(), c.distance, 1e-4f);
    }
}

// The yaw gains x times the sensitivity, and the pitch loses y times the sensitivity before it is
// held between 0 and 90. At sensitivity 2, a turn of (3, -4) gives yaw 6 and pitch 8.
TEST(CameraOrbit, RotationTurnsTheYawAndLowersThePitchWithinItsLimits) {
    struct Case {
        const char* name;
        float sensitivity;
        Vector2 turn;
        Vector3 rotation;  // yaw, pitch
    };
    const Case cases[] = {
        {"sideways", 1.0f, {5.0f, 0.0f}, {5.0f, 0.0f, 0.0f}},
        {"down raises the pitch", 1.0f, {0.0f, -30.0f}, {0.0f, 30.0f, 0.0f}},
        {"up stops at the lowest pitch", 1.0f, {0.0f, 10.0f}, {0.0f, 0.0f, 0.0f}},
        {"far down stops overhead", 1.0f, {0.0f, -200.0f}, {0.0f, 90.0f, 0.0f}},
        {"twice as sensitive", 2.0f, {3.0f, -4.0f}, {6.0f, 8.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene scene;
        CameraOrbit& orbit = scene.CreateGameObject("Camera").AddComponent<CameraOrbit>();
        orbit.mouseSensitivity = c.sensitivity;
        orbit.Rotate(c.turn.x, c.turn.y);
        EXPECT_EQ(orbit.orbitRotation(), c.rotation);
    }
}

TEST(CameraOrbit, StartsOnAPivotAtTheTargetWithItsLimitsInOrder) {
    engine::Scene scene;
    engine::GameObject& object = scene.CreateGameObject("Camera");
    object.SetActive(false);
    object.AddComponent<InputManager>();
    CameraOrbit& orbit = object.AddComponent<CameraOrbit>();
    engine::GameObject& target = scene.CreateGameObject("Target");
    target.transform().SetPosition({3.0f, 0.0f, 7.0f});
    orbit.target = &target;
    // Both pairs of limits are given the wrong way round, and starting up must swap them. Clamping
    // against a reversed pair would have no sensible result.
    orbit.minDistance = 50.0f;
    orbit.maxDistance = 10.0f;
    orbit.minHeightAngle = 60.0f;
    orbit.maxHeightAngle = 20.0f;
    object.SetActive(true);
    scene.Tick();

    ASSERT_NE(object.transform().parent(), nullptr);
    EXPECT_EQ(object.transform().parent()->gameObject().name(), "Camera pivot");
    EXPECT_EQ(object.transform().parent()->position(), Vector3(3.0f, 0.0f, 7.0f));
    EXPECT_EQ(orbit.minDistance, 10.0f);
    EXPECT_EQ(orbit.maxDistance, 50.0f);
    // Starting takes three percent off 20, as a zoom of 0.1 would. The pitch begins at 0 and is
    // lifted to 20, the lower limit once the pair is swapped.
    EXPECT_NEAR(orbit.distance(), 19.4f, 1e-4f) << "a first small zoom";
    EXPECT_EQ(orbit.orbitRotation().y, 20.0f) << "the pitch starts inside its limits";

    // The camera closes in on its distance behind the pivot and looks at it.
    for (int frame = 0; frame < 120; ++frame) {
        scene.Tick();
    }
    // The camera eases towards its distance, hence the 120 frames before this check. Its local z
    // is negative because it stands behind the pivot.
    EXPECT_NEAR(object.transform().localPosition().z, -19.4f, 1e-3f);
    const Vector3 towardsPivot =
        glm::normalize(object.transform().parent()->position() - object.transform().position());
    // Both vectors have unit length, so a dot product of 1 means that the camera looks straight at
    // the pivot.
    EXPECT_NEAR(glm::dot(object.transform().forward(), towardsPivot), 1.0f, 1e-4f);
}

TEST(CameraOrbit, WithoutAnInputManagerItSaysSoAndStaysStill) {
    engine::Scene scene;
    // The capture begins before the component is added, so the message is caught whether it comes
    // on adding or in the first frame.
    const engine::LogCapture log;
    engine::GameObject& object = scene.CreateGameObject("Camera");
    CameraOrbit& orbit = object.AddComponent<CameraOrbit>();
    scene.Tick();
    scene.Tick();
    // Two frames give one message, because the orbit switches itself off when it finds no input.
    // It also gives up before making a pivot, so the camera keeps having no parent.
    EXPECT_EQ(log.Count("InputManager not found."), 1u);
    EXPECT_FALSE(orbit.enabled());
    EXPECT_EQ(object.transform().parent(), nullptr);
}

TEST(CameraOrbit, OnceTheInputRestsItTurnsTowardsTheSnapDirectionAndSettles) {
    // Pivot 0 makes the snap direction +x, with a region of 60 degrees around it. The camera
    // starts on the -z side, 90 degrees away and outside the region. A yaw of -120 carries it to
    // 30 degrees from +x, well inside.
    Rig rig({SnapPoint{0.0f, 60.0f, 2.0f}});
    // The finger's drag counts in the frame it moves and again in the frame it lifts.
    rig.Drag(-60.0f);
    EXPECT_FALSE(rig.orbit->resting());
    EXPECT_EQ(rig.orbit->orbitRotation().x, -120.0f);

    // The camera swings round behind its pivot until the snap region holds it...
    for (int frame = 0; frame < 60 && !rig.orbit->approachedSnapPoint(); ++frame) {
        rig.scene.Tick();
    }
    ASSERT_NE(rig.orbit->approachedSnapPoint(), nullptr);
    // ...then each quiet frame turns the yaw by the snap point's step, the way that brings the
    // camera round to the direction.
    const SnapPoint& snap = rig.orbit->snapPoints.front();
    // Both places are read afresh at each call, because the camera goes on moving between frames.
    const auto cameraAt = [&rig] { return rig.orbit->transform().position(); };
    const auto pivotAt = [&rig] { return rig.orbit->pivot()->position(); };
    const float captured = rig.orbit->orbitRotation().x;
    // The step has to be worked out before the next frame, from the places the orbit is about to
    // use. After the frame the camera has moved, and the sign could be another.
    const float step = snap.getDeltaX(cameraAt(), pivotAt(), 2.0f);
    const float offBefore = engine::Angle(snap.Direction(), cameraAt() - pivotAt());
    rig.scene.Tick();
    EXPECT_FLOAT_EQ(rig.orbit->orbitRotation().x, captured + step);
    // The camera trails behind the yaw it is given, so it gets a few more frames before its angle
    // to the direction is compared with the earlier one.
    for (int frame = 0; frame < 5; ++frame) {
        rig.scene.Tick();
    }
    EXPECT_LT(engine::Angle(snap.Direction(), cameraAt() - pivotAt()), offBefore);
    for (int frame = 0; frame < 600 && !rig.orbit->resting(); ++frame) {
        rig.scene.Tick();
    }
    ASSERT_TRUE(rig.orbit->resting()) << "the camera came within a tenth of a degree of the direction";
    // Coming to rest also lets go of the snap point, so resting and being held by one do not
    // overlap here.
    EXPECT_EQ(rig.orbit->approachedSnapPoint(), nullptr);

    // Resting, it waits for the next input.
    const float settled = rig.orbit->orbitRotation().x;
    rig.scene.Tick();
    EXPECT_EQ(rig.orbit->orbitRotation().x, settled);
}

// The angle to a snap direction is measured in space, height included. A camera 45 degrees up is
// at least 45 degrees from any level direction, whatever its yaw, so a region of 30 can never hold
// it. The drag is the same one that leads to a capture at ground level.
TEST(CameraOrbit, AnElevatedCameraIsNeverCaptured) {
    Rig rig({SnapPoint{0.0f, 30.0f, 2.0f}});
    rig.orbit->Rotate(0.0f, -45.0f);  // 45 degrees up, above the region's 30
    rig.Drag(-60.0f);
    for (int frame = 0; frame < 120; ++frame) {
        rig.scene.Tick();
    }
    const float yaw = rig.orbit->orbitRotation().x;
    rig.scene.Tick();
    EXPECT_EQ(rig.orbit->approachedSnapPoint(), nullptr);
    EXPECT_EQ(rig.orbit->orbitRotation().x, yaw);
}

TEST(CameraOrbit, SwitchedOffByTheDrawingSurfaceItIgnoresInput) {
    Rig rig;
    // One frame lets the rig start first, so that only the flag can be what keeps it still
    // afterwards.
    rig.scene.Tick();
    rig.orbit->Enable = false;
    rig.Drag(-100.0f);
    EXPECT_EQ(rig.orbit->orbitRotation().x, 0.0f);
    rig.orbit->Enable = true;
    // The same drag is repeated with the flag back on. Without this, a drag that never reached the
    // rig would pass the check above too.
    rig.Drag(-100.0f);
    EXPECT_LT(rig.orbit->orbitRotation().x, 0.0f);
}

// This checks the shipped scene rather than the orbit's arithmetic. A snap pivot of 90 gives the
// direction -z, the side on which a camera with yaw 0 stands behind its pivot.
TEST(CameraOrbit, AShippedLevelSceneHoldsTheRig) {
    Pellworth::test::GameTestScene world;
    world.scene().sceneManager().LoadSceneAdditive(5);
    world.scene().Tick();
    world.scene().Tick();
    CameraOrbit* rig = nullptr;
    for (engine::GameObject* root : world.scene().rootObjects()) {
        // The first rig found is kept, and the roots after it are not searched.
        if (!rig) {
            rig = root->GetComponentInChildren<CameraOrbit>();
        }
    }
    ASSERT_NE(rig, nullptr);
    EXPECT_NE(rig->GetComponent<InputManager>(), nullptr);
    ASSERT_EQ(rig->snapPoints.size(), 1u);
    EXPECT_EQ(rig->snapPoints[0].pivot, 90.0f);
    ASSERT_TRUE(rig->pivot());
    EXPECT_EQ(rig->pivot()->gameObject().name(), "Camera pivot");
    EXPECT_TRUE(rig->Enable);
}

TEST(CameraOrbit, ARigWithoutItsInputManagerStopsTheContentCheck) {
    const Pellworth::test::ContentCopy content;
    content.Edit("scenes/Level5.json", [](engine::JsonDocument& scene) {
        for (auto& object : scene["objects"]) {
            if (object["name"] == "OrbitRig") {
                // The index relies on the InputManager standing first among the rig's components
                // in the scene file. If that order changes, another component is removed and the
                // test no longer checks what it says.
                object["components"].erase(0);  // the InputManager
            }
        }
    });
    engine::Scene scene;
    // The registry must know the game's components before the load, or the check could stop at an
    // unknown component instead of the missing InputManager.
    Pellworth::RegisterGameComponents(scene.componentRegistry());
    try {
        Pellworth::ContentFolder::Load(content.path(), scene);
        // A load that returns normally would otherwise end the test as a pass.
        FAIL() << "the content check let a rig without input through";
    } catch (const engine::ContentError& error) {
        // The error must name both the scene file and the missing component, since that is what
        // someone editing content has to go on.
        EXPECT_NE(error.file().find("Level5.json"), std::string::npos) << error.what();
        EXPECT_NE(error.expectation().find("InputManager"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace SceneManagement
