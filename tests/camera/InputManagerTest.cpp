// SPDX-License-Identifier: MIT
#include "camera/InputManager.hpp"

#include "engine/input/ScriptInputSource.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace SceneManagement {
namespace {

using engine::ScriptInputSource;
using engine::Vector2;

// A scene holding a lone InputManager that has already lived through one frame. The source is in
// place before the component is added, and a machine type, if given, is set before that frame, so
// the input is already chosen when the constructor returns.
struct Pad {
    explicit Pad(ScriptInputSource::Device device, std::optional<DeviceType> machine = std::nullopt)
        : fingers(std::make_shared<ScriptInputSource>(device)) {
        scene.input().SetSource(fingers);
        input = &scene.CreateGameObject("Camera").AddComponent<InputManager>();
        if (machine) {
            input->SetDeviceType(*machine);
        }
        scene.Tick();
    }

    engine::Scene scene;
    std::shared_ptr<ScriptInputSource> fingers;
    InputManager* input = nullptr;
};

// The device decides only while no machine type is set: the console case has a mouse and still
// gets no input. Where no input fits, the type stays Automatic.
TEST(InputManager, TheMachineChoosesTheInputWhenLeftAutomatic) {
    struct Case {
        const char* name;
        ScriptInputSource::Device device;
        std::optional<DeviceType> machine;
        InputType chosen;
    };
    const Case cases[] = {
        {"a touch screen is handheld", ScriptInputSource::Device::TouchScreen, std::nullopt, InputType::TouchPad},
        {"a mouse is a desktop", ScriptInputSource::Device::Mouse, std::nullopt, InputType::Mouse},
        {"a console", ScriptInputSource::Device::Mouse, DeviceType::Console, InputType::Automatic},
        {"an unknown machine", ScriptInputSource::Device::TouchScreen, DeviceType::Unknown, InputType::Automatic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pad pad(c.device, c.machine);
        EXPECT_EQ(pad.input->inputType, c.chosen);
        pad.fingers->Press(0, {100.0f, 100.0f});
        pad.scene.Tick();
        pad.fingers->Move(0, {160.0f, 100.0f});
        pad.scene.Tick();
        // One comparison covers both outcomes: the drag must be zero exactly when the type stayed
        // Automatic, and anything else when an input was chosen.
        EXPECT_EQ(pad.input->getDeltaPosition() == Vector2(0.0f), c.chosen == InputType::Automatic)
            << "only a machine with a known input drags";
    }
}

// A drag is measured from the finger's last place, not from where it was pressed. Going from 130
// to 135 gives 5, and not the 35 since the press. Frames without movement leave the last value
// standing, so callers that add it up each frame keep turning.
TEST(InputManager, AFingerThatRestsKeepsItsLastDragUntilItMovesOrLifts) {
    Pad pad(ScriptInputSource::Device::TouchScreen);
    pad.fingers->Press(0, {100.0f, 100.0f});
    pad.scene.Tick();
    EXPECT_EQ(pad.input->getDeltaPosition(), Vector2(0.0f));
    pad.fingers->Move(0, {130.0f, 90.0f});
    pad.scene.Tick();
    EXPECT_EQ(pad.input->getDeltaPosition(), Vector2(30.0f, -10.0f));
    pad.scene.Tick();
    pad.scene.Tick();
    EXPECT_EQ(pad.input->getDeltaPosition(), Vector2(30.0f, -10.0f)) << "still held still";
    pad.fingers->Move(0, {135.0f, 90.0f});
    pad.scene.Tick();
    EXPECT_EQ(pad.input->getDeltaPosition(), Vector2(5.0f, 0.0f));
    pad.fingers->Release(0);
    // The drag is checked only after a second frame, because it may still count in the frame in
    // which the finger lifts.
    pad.scene.Tick();
    pad.scene.Tick();
    EXPECT_EQ(pad.input->getDeltaPosition(), Vector2(0.0f));
}

TEST(InputManager, TwoFingersMovingTogetherZoomInAndApartZoomOut) {
    Pad pad(ScriptInputSource::Device::TouchScreen);
    pad.fingers->Press(0, {100.0f, 500.0f});
    pad.fingers->Press(1, {500.0f, 500.0f});
    pad.scene.Tick();
    pad.fingers->Move(0, {150.0f, 500.0f});
    pad.fingers->Move(1, {450.0f, 500.0f});
    pad.scene.Tick();
    // The value is the earlier gap less the present one. The gap shrinks from 400 to 300 and gives
    // 100, then one finger moving back widens it to 350 and gives -50.
    EXPECT_FLOAT_EQ(pad.input->getDeltaDistance(), 100.0f) << "closer together: a positive zoom brings the camera in";
    pad.fingers->Move(0, {100.0f, 500.0f});
    pad.scene.Tick();
    EXPECT_FLOAT_EQ(pad.input->getDeltaDistance(), -50.0f);
}

TEST(InputManager, TheMouseDragsOnlyWhileItsButtonIsHeldAndScrollZooms) {
    Pad pad(ScriptInputSource::Device::Mouse);
    pad.fingers->Move(0, {200.0f, 200.0f});
    pad.scene.Tick();
    pad.fingers->Move(0, {260.0f, 200.0f});
    pad.scene.Tick();
    EXPECT_EQ(pad.input->getDeltaPosition(), Vector2(0.0f)) << "hovering does not drag";
    pad.fingers->Press(0, {260.0f, 200.0f});
    pad.scene.Tick();
    pad.fingers->Move(0, {300.0f, 200.0f});
    pad.scene.Tick();
    // The expected amount is read from the engine's own axis, so the test does not depend on how
    // pixels are scaled. The check that follows rules out a match of two zeros, and the scroll
    // wheel is checked in the same way.
    EXPECT_FLOAT_EQ(pad.input->getDeltaPosition().x, engine::Input::GetAxis("Mouse X"));
    EXPECT_GT(pad.input->getDeltaPosition().x, 0.0f);
    pad.fingers->Scroll(1.0f);
    pad.scene.Tick();
    EXPECT_FLOAT_EQ(pad.input->getDeltaDistance(), engine::Input::GetAxis("Mouse ScrollWheel"));
    EXPECT_GT(pad.input->getDeltaDistance(), 0.0f);
}

}  // namespace
}  // namespace SceneManagement
