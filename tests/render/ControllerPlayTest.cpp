// SPDX-License-Identifier: MIT
// A game controller plays the first level in a real window: the stick steers the pointer onto the
// leader car, A held draws the route to the finish, and the convoy wins. The controller's events
// are pushed as SDL reports them, so the game sees what a pad on the couch would give it.

#include "../engine/platform/TempFolder.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/PointerCursor.hpp"
#include "run/GameApp.hpp"
#include "run/LaunchOptions.hpp"
#include "vehicles/CarObject.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>

namespace Pellworth {
namespace {

using engine::Vector2;

void PushAxis(SDL_GameControllerAxis axis, float value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = static_cast<Sint16>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
    SDL_PushEvent(&event);
}

void PushA(bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

class ControllerPlay : public ::testing::Test {
protected:
    void SetUp() override {
        options.headless = false;
        options.windowSize = LaunchOptions::Size{270, 480};
        options.contentFolder = CONVOY_SOURCE_CONTENT_DIR;
        options.dataFolder = folder.path() / "data";
        options.trace = folder.path() / "trace.jsonl";
        // A run that writes a picture does not pause when another window takes the focus.
        options.screenshot = folder.path() / "last.png";
        app.emplace(options, [](const char*) -> const char* { return nullptr; });
        ASSERT_FALSE(app->Start());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    bool Pass() { return app->RunPass(0) != GameApp::Pass::Ended; }

    Vector2 Cursor() const { return engine::PointerCursor::Of(engine::Scene::Current()).point(); }

    // Tilts the stick toward a screen point (pixels, origin bottom left) until the pointer is on it,
    // as a player would: hard while far, gently once close. False when it never got there.
    bool SteerTo(const std::function<Vector2()>& target, float within = 2.0f, int maxPasses = 1200) {
        for (int pass = 0; pass < maxPasses; ++pass) {
            const Vector2 delta = target() - Cursor();
            const float distance = glm::length(delta);
            if (distance <= within) {
                PushAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
                PushAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
                return Pass();
            }
            const Vector2 tilt = delta / distance * std::clamp(distance / 60.0f, 0.45f, 1.0f);
            PushAxis(SDL_CONTROLLER_AXIS_LEFTX, tilt.x);
            PushAxis(SDL_CONTROLLER_AXIS_LEFTY, -tilt.y);  // the stick's y grows downward
            if (!Pass()) {
                return false;
            }
        }
        return false;
    }

    static Vector2 OnScreen(engine::Vector3 world) {
        const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    static std::optional<engine::Vector3> Leader() {
        for (engine::GameObject* root : engine::Scene::Current().rootObjects()) {
            if (auto* leader = root->GetComponentInChildren<Sketchway::CarObject>()) {
                return leader->transform().position();
            }
        }
        return std::nullopt;
    }

    static bool Won() {
        const engine::GameObject* panel = engine::Scene::Current().Find("Canvas/HUD/winBack");
        return panel && panel->activeSelf();
    }

    engine::test::TempFolder folder;
    LaunchOptions options;
    std::optional<GameApp> app;
};

TEST_F(ControllerPlay, TheStickAndAPlayLevelOneToTheFinish) {
    for (int pass = 0; pass < 30; ++pass) {
        ASSERT_TRUE(Pass());
    }
    const auto leader = Leader();
    ASSERT_TRUE(leader) << "level 1 has no leader car";
    ASSERT_TRUE(SteerTo([&] { return OnScreen(*leader); })) << "the pointer never reached the leader";
    EXPECT_TRUE(engine::PointerCursor::Of(engine::Scene::Current()).shown()) << "the ring is not drawn";

    PushA(true);
    ASSERT_TRUE(Pass());
    // The finish line of level 1 and a little past it, as its hint route draws.
    ASSERT_TRUE(SteerTo([] { return OnScreen({0.0f, 0.0f, 52.0f}); }, 6.0f));
    ASSERT_TRUE(SteerTo([] { return OnScreen({0.0f, 0.0f, 57.0f}); }, 6.0f));
    PushA(false);
    int passes = 0;
    while (!Won() && passes++ < 3000) {
        ASSERT_TRUE(Pass());
    }
    EXPECT_TRUE(Won()) << "the convoy did not finish";
    EXPECT_EQ(app->Finish(), GameApp::kExitSuccess);

    std::ifstream trace(folder.path() / "trace.jsonl");
    std::vector<std::string> states;
    for (std::string line; std::getline(trace, line);) {
        const engine::JsonDocument event = engine::Json::Parse(line);
        if (event["event"] == "state") {
            states.push_back(event["value"].get<std::string>());
        }
    }
    EXPECT_EQ(states, (std::vector<std::string>{"START", "PLAY", "FINISH"}));
}

}  // namespace
}  // namespace Pellworth
