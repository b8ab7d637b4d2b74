// SPDX-License-Identifier: MIT
// The window's loop as the player drives it: keys, focus and the mouse, as SDL reports them.

#include "engine/input/Input.hpp"
#include "engine/platform/AppLoop.hpp"
#include "engine/platform/SdlInputSource.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/PauseSwitch.hpp"
#include "engine/ui/PointerCursor.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

class PauseProbe final : public engine::Component {
public:
    std::vector<bool> pauses;

protected:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// The keys as the game reads them in its frames; P pauses, as the game's does.
class GameKeys final : public engine::Component {
public:
    std::vector<engine::Key> heard;

protected:
    void Update() override {
        for (const engine::Key key : {engine::Key::Space, engine::Key::Enter, engine::Key::Escape, engine::Key::P}) {
            if (engine::Input::GetKeyDown(key)) {
                heard.push_back(key);
            }
        }
        if (engine::Input::GetKeyDown(engine::Key::P)) {
            engine::PauseSwitch::Of(gameObject().scene()).SetPausedByPlayer(true);
        }
    }
};

class AppLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WindowOptions options;
        options.width = 270;
        options.height = 480;
        options.hidden = true;
        window = engine::Window::Open(options);
        renderer = std::make_unique<engine::Renderer>();
        input = std::make_shared<engine::SdlInputSource>();
        scene.input().SetSource(input);
        probe = &scene.CreateGameObject("Probe").AddComponent<PauseProbe>();
        keys = &scene.CreateGameObject("Keys").AddComponent<GameKeys>();
        engine::AppLoop::Hooks hooks;
        hooks.muteToggled = [this] { ++muteToggles; };
        hooks.fullscreenChanged = [this](bool fullscreen) { fullscreenChanges.push_back(fullscreen); };
        hooks.windowResized = [this](int width, int height) { sizesKept.emplace_back(width, height); };
        loop = std::make_unique<engine::AppLoop>(scene, *window, *renderer, input, engine::AppLoop::Options{},
                                                 std::move(hooks));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void PushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = window->id();
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }

    void PushWindowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->id();
        event.window.event = what;
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }

    void PushMouseButton(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = window->id();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    void PushClick() {
        PushMouseButton(SDL_MOUSEBUTTONDOWN, 135, 240);
        PushMouseButton(SDL_MOUSEBUTTONUP, 135, 240);
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Scene scene;
    std::shared_ptr<engine::SdlInputSource> input;
    PauseProbe* probe = nullptr;
    GameKeys* keys = nullptr;
    std::unique_ptr<engine::AppLoop> loop;
    int muteToggles = 0;
    std::vector<bool> fullscreenChanges;
    std::vector<std::pair<int, int>> sizesKept;
};

// Esc is the game's to answer now; the run ends when the game asks, as closing the window does.
TEST_F(AppLoopTest, RunsTheFramesAskedForAndEndsWhenTheGameAsksToQuit) {
    EXPECT_EQ(loop->Run(3), 3);
    EXPECT_EQ(engine::Time::frameCount(), 3);
    PushKey(SDLK_ESCAPE);
    EXPECT_EQ(loop->Run(2), 2);
    EXPECT_FALSE(loop->quitRequested());
    EXPECT_EQ(keys->heard, (std::vector<engine::Key>{engine::Key::Escape}));
    scene.RequestQuit();
    EXPECT_EQ(loop->Run(5), 0);
    EXPECT_TRUE(loop->quitRequested());
    EXPECT_EQ(loop->RunPass(16'000), engine::AppLoop::Pass::Quit);
}

TEST_F(AppLoopTest, MTogglesTheSoundAndF11OrAltEnterTheFullScreen) {
    PushKey(SDLK_m);
    PushKey(SDLK_m, KMOD_LALT);  // Alt+M is not M
    PushKey(SDLK_F11);
    PushKey(SDLK_RETURN, KMOD_LALT);
    PushKey(SDLK_RETURN);  // Enter alone is the game's
    loop->Run(1);
    EXPECT_EQ(muteToggles, 1);
    EXPECT_EQ(keys->heard, (std::vector<engine::Key>{engine::Key::Enter}));
    ASSERT_EQ(fullscreenChanges.size(), 2u);
    EXPECT_NE(fullscreenChanges[0], fullscreenChanges[1]) << "each press switches";
}

TEST_F(AppLoopTest, LosingTheFocusPausesTheGameAndRegainingItResumes) {
    loop->Run(1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // told twice, paused once
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    loop->Run(1);
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(loop->paused());
}

TEST_F(AppLoopTest, AClickIsATapOfFingerZero) {
    loop->Run(1);  // the window's input takes over from the next frame
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 135, 120);
    loop->Run(1);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    const engine::Touch touch = engine::Input::GetTouch(0);
    EXPECT_EQ(touch.fingerId, 0);
    EXPECT_FLOAT_EQ(touch.position.x, 135.0f * static_cast<float>(window->pixelWidth()) / 270.0f);
    EXPECT_FLOAT_EQ(touch.position.y, 360.0f * static_cast<float>(window->pixelHeight()) / 480.0f);
}

}  // namespace

namespace {

// The player's pause and the focus's overlap: the scene hears one pause and one resume, and only
// the player's own P or click ends the player's pause, never the focus coming back.
TEST_F(AppLoopTest, PPausesUntilThePlayerGoesOnWhateverTheFocusDoes) {
    loop->Run(1);
    PushKey(SDLK_p);
    loop->Run(1);  // the game hears P in its frame and pauses
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    loop->PumpEvents(true);
    EXPECT_TRUE(loop->paused());
    EXPECT_TRUE(engine::PauseSwitch::Of(scene).pausedByPlayer());
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true}));

    PushKey(SDLK_p);
    loop->PumpEvents(true);
    EXPECT_FALSE(loop->paused());
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
}

// P in the middle of a stroke lets the finger go, as losing the focus does: going on finds no
// finger down and no half stroke.
TEST_F(AppLoopTest, PausingWithPLetsGoOfAFingerThatIsDown) {
    loop->Run(1);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 135, 240);
    loop->Run(1);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    PushKey(SDLK_p);
    loop->Run(1);
    ASSERT_TRUE(loop->paused());
    PushKey(SDLK_p);
    loop->Run(2);
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

// One pass is one frame, or none while paused, and never waits: what a host that paces the
// frames itself calls once a frame.
TEST_F(AppLoopTest, APassRunsOneFrameOrNoneWhilePausedAndTellsAQuit) {
    const std::int64_t before = engine::Time::frameCount();
    EXPECT_EQ(loop->RunPass(0), engine::AppLoop::Pass::Frame);
    EXPECT_EQ(loop->RunPass(20'000), engine::AppLoop::Pass::Frame);
    EXPECT_EQ(engine::Time::frameCount(), before + 2);
    PushKey(SDLK_p);
    EXPECT_EQ(loop->RunPass(16'000), engine::AppLoop::Pass::Frame);  // the frame that hears P
    EXPECT_EQ(loop->RunPass(16'000), engine::AppLoop::Pass::Paused);
    EXPECT_EQ(engine::Time::frameCount(), before + 3);
    PushKey(SDLK_p);
    EXPECT_EQ(loop->RunPass(16'000), engine::AppLoop::Pass::Frame);
    scene.RequestQuit();
    EXPECT_EQ(loop->RunPass(16'000), engine::AppLoop::Pass::Quit);
    EXPECT_EQ(engine::Time::frameCount(), before + 4);
}

// A browser's page: its tab hidden pauses as the player would (a finger down is let go of, and the
// tab shown again does not go on by itself).
TEST_F(AppLoopTest, InABrowserAHiddenTabPauses) {
    engine::AppLoop::Options options;
    options.pauseWhenHidden = true;
    loop = std::make_unique<engine::AppLoop>(scene, *window, *renderer, input, options, engine::AppLoop::Hooks{});
    loop->Run(1);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 135, 240);
    loop->Run(1);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    EXPECT_EQ(loop->RunPass(16'000), engine::AppLoop::Pass::Paused);
    EXPECT_TRUE(engine::PauseSwitch::Of(scene).pausedByPlayer());
    EXPECT_FALSE(loop->quitRequested());
    PushKey(SDLK_p);
    EXPECT_EQ(loop->RunPass(16'000), engine::AppLoop::Pass::Frame);  // the let-go finger ends here
    EXPECT_EQ(loop->RunPass(16'000), engine::AppLoop::Pass::Frame);
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

// The click that goes on reaches no one, so it can start no stroke; the frames after it run again.
TEST_F(AppLoopTest, AClickGoesOnFromThePlayersPauseAndIsNoTouch) {
    loop->Run(1);
    engine::PauseSwitch::Of(scene).SetPausedByPlayer(true);
    const std::int64_t before = engine::Time::frameCount();
    PushClick();
    EXPECT_EQ(loop->Run(1), 1);
    EXPECT_FALSE(loop->paused());
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(engine::Input::touchCount(), 0);
    EXPECT_EQ(engine::Time::frameCount(), before + 1);

    PushClick();  // not paused: a click is a touch again
    loop->Run(1);
    EXPECT_EQ(engine::Input::touchCount(), 1);
}

// Only a window's own size is kept: not one seen while full screen, nor the full screen's size
// told late, after the switch back.
TEST_F(AppLoopTest, OnlyTheWindowsOwnSizeIsKept) {
    SDL_Rect screen{};
    ASSERT_EQ(
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window->nativeHandle())), &screen), 0);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 500);
    PushKey(SDLK_F11);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, screen.w, screen.h);
    PushKey(SDLK_F11);
    loop->Run(1);
    // After the window system's own reports of the switch, which would take these off the queue.
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, screen.w, screen.h);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 320, 520);
    loop->Run(1);
    ASSERT_EQ(fullscreenChanges, (std::vector<bool>{true, false}));
    std::vector<std::pair<int, int>> told;
    for (const auto& size : sizesKept) {
        // The window system's own reports of the real window come in between.
        if (size != std::pair{270, 480}) {
            told.push_back(size);
        }
    }
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{300, 500}, {320, 520}}));
}

}  // namespace

namespace {

// No frame runs while the player's pause lasts, so what the pause shows answers its presses and
// keys itself: the loop asks the pause first, and only what it leaves goes on.
TEST_F(AppLoopTest, WhilePausedThePauseTakesPressesAndKeysBeforeAnyGoOn) {
    loop->Run(1);
    engine::PauseSwitch& pause = engine::PauseSwitch::Of(scene);
    std::vector<engine::Key> keysTaken;
    int pressesTaken = 0;
    const engine::Subscription handler = pause.SetPausedInput(engine::PauseSwitch::PausedInput{
        .press =
            [&](engine::Vector2 point) {
                // The left half of the window is a button of the pause.
                const bool onIt = point.x < static_cast<float>(window->pixelWidth()) / 2.0f;
                pressesTaken += onIt ? 1 : 0;
                return onIt;
            },
        .key =
            [&](engine::Key key) {
                keysTaken.push_back(key);
                return key == engine::Key::Escape;
            },
    });
    pause.SetPausedByPlayer(true);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 40, 240);
    PushMouseButton(SDL_MOUSEBUTTONUP, 40, 240);
    PushKey(SDLK_SPACE);   // no frame would read it: dropped
    PushKey(SDLK_ESCAPE);  // taken
    EXPECT_EQ(loop->RunPass(16'000), engine::AppLoop::Pass::Paused);
    EXPECT_EQ(pressesTaken, 1);
    EXPECT_EQ(keysTaken, (std::vector<engine::Key>{engine::Key::Space, engine::Key::Escape}));
    EXPECT_TRUE(pause.pausedByPlayer());

    PushClick();  // the window's middle: not the pause's, so it goes on and reaches nothing
    EXPECT_EQ(loop->RunPass(16'000), engine::AppLoop::Pass::Frame);
    loop->Run(1);
    EXPECT_EQ(engine::Input::touchCount(), 0);
    EXPECT_TRUE(keys->heard.empty()) << "a key pressed while paused reached the game";
}

void PushControllerAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    SDL_PushEvent(&event);
}

void PushControllerButton(SDL_GameControllerButton button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

// A controller reaches the game as the mouse does: its stick steers a pointer the overlay rings,
// A is finger 0 at the pointer, B is Esc and Start is P; the mouse taking over hides the ring.
TEST_F(AppLoopTest, AControllerSteersAPointerThatPressesAsTheMouseDoes) {
    loop->Run(1);
    const engine::PointerCursor& cursor = engine::PointerCursor::Of(scene);
    PushControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    loop->Run(10);
    ASSERT_TRUE(cursor.shown());
    const float middle = static_cast<float>(window->pixelWidth()) / 2.0f;
    EXPECT_GT(cursor.point().x, middle);
    EXPECT_NEAR(cursor.point().y, static_cast<float>(window->pixelHeight()) / 2.0f, 0.5f);
    PushControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 1500);  // inside the dead zone: at rest
    loop->Run(1);
    const engine::Vector2 rest = cursor.point();
    loop->Run(5);
    EXPECT_EQ(cursor.point(), rest);

    PushControllerButton(SDL_CONTROLLER_BUTTON_A, true);
    loop->Run(2);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0);
    EXPECT_NEAR(engine::Input::GetTouch(0).position.x, rest.x, 0.5f);
    EXPECT_TRUE(cursor.pressed());
    PushControllerButton(SDL_CONTROLLER_BUTTON_A, false);
    PushControllerButton(SDL_CONTROLLER_BUTTON_B, true);
    loop->Run(2);
    EXPECT_EQ(engine::Input::touchCount(), 0);
    EXPECT_EQ(keys->heard, (std::vector<engine::Key>{engine::Key::Escape}));

    PushControllerButton(SDL_CONTROLLER_BUTTON_START, true);
    loop->Run(1);
    EXPECT_TRUE(engine::PauseSwitch::Of(scene).pausedByPlayer());
    PushControllerButton(SDL_CONTROLLER_BUTTON_START, true);  // while paused, Start goes on as P does
    EXPECT_EQ(loop->RunPass(16'000), engine::AppLoop::Pass::Frame);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window->id();
    motion.motion.x = 20;
    motion.motion.y = 20;
    SDL_PushEvent(&motion);
    loop->Run(1);
    EXPECT_FALSE(cursor.shown());
}

}  // namespace

namespace {

// A controller plugged in is opened by the loop, and its own button presses (not pushed events)
// reach the game; unplugged, it is closed again and the loop goes on without it.
TEST_F(AppLoopTest, AControllerPluggedInIsOpenedAndItsButtonsReachTheGame) {
    // The virtual display gives no window the focus, and SDL keeps a pad's presses from an
    // unfocused game unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "Couch pad";
    const int device = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(device, 0) << SDL_GetError();
    loop->Run(1);
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr) << "the loop did not open the controller";
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    loop->Run(2);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
    loop->Run(1);
    EXPECT_EQ(keys->heard, (std::vector<engine::Key>{engine::Key::Escape}));
    EXPECT_TRUE(engine::PointerCursor::Of(scene).shown());
    SDL_JoystickDetachVirtual(device);
    EXPECT_EQ(loop->Run(2), 2);
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

}  // namespace
