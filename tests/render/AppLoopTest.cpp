// The window's loop as the player drives it: keys, focus and the mouse, as SDL reports them.

#include "engine/input/Input.hpp"
#include "engine/platform/AppLoop.hpp"
#include "engine/platform/SdlInputSource.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class PauseProbe final : public engine::Component {
public:
    std::vector<bool> pauses;

protected:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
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
        engine::AppLoop::Hooks hooks;
        hooks.muteToggled = [this] { ++muteToggles; };
        hooks.fullscreenChanged = [this](bool fullscreen) { fullscreenChanges.push_back(fullscreen); };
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

    void PushWindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->id();
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Scene scene;
    std::shared_ptr<engine::SdlInputSource> input;
    PauseProbe* probe = nullptr;
    std::unique_ptr<engine::AppLoop> loop;
    int muteToggles = 0;
    std::vector<bool> fullscreenChanges;
};

TEST_F(AppLoopTest, RunsTheFramesAskedForAndEscapeQuits) {
    EXPECT_EQ(loop->Run(3), 3);
    EXPECT_EQ(engine::Time::frameCount(), 3);
    PushKey(SDLK_ESCAPE);
    EXPECT_EQ(loop->Run(5), 0);
    EXPECT_TRUE(loop->quitRequested());
}

TEST_F(AppLoopTest, MTogglesTheSoundAndF11OrAltEnterTheFullScreen) {
    PushKey(SDLK_m);
    PushKey(SDLK_m, KMOD_LALT);  // Alt+M is not M
    PushKey(SDLK_F11);
    PushKey(SDLK_RETURN, KMOD_LALT);
    PushKey(SDLK_RETURN);  // Enter alone does nothing
    loop->Run(1);
    EXPECT_EQ(muteToggles, 1);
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
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = window->id();
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 135;
    press.button.y = 120;
    SDL_PushEvent(&press);
    loop->Run(1);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    const engine::Touch touch = engine::Input::GetTouch(0);
    EXPECT_EQ(touch.fingerId, 0);
    EXPECT_FLOAT_EQ(touch.position.x, 135.0f * static_cast<float>(window->pixelWidth()) / 270.0f);
    EXPECT_FLOAT_EQ(touch.position.y, 360.0f * static_cast<float>(window->pixelHeight()) / 480.0f);
}

}  // namespace
