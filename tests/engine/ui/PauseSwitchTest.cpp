// SPDX-License-Identifier: MIT
// What a press or a key does while the player's pause lasts: the handler the game installs
// answers first, and whatever it leaves goes on (P, Esc, a press) or goes nowhere (other keys).

#include "engine/ui/PauseSwitch.hpp"

#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(PauseSwitch, WithoutThePlayersPauseNothingIsTakenAndNothingChanges) {
    Scene scene;
    PauseSwitch& pause = PauseSwitch::Of(scene);
    pause.SetFocusLost(true);  // the focus's pause is not the player's
    EXPECT_FALSE(pause.PressWhilePaused(Vector2(10.0f, 10.0f)));
    EXPECT_FALSE(pause.KeyWhilePaused(Key::P));
    EXPECT_TRUE(pause.paused());
    EXPECT_FALSE(pause.pausedByPlayer());
}

TEST(PauseSwitch, WhatNoHandlerTakesGoesOnOrGoesNowhere) {
    const struct {
        const char* what;
        bool press;
        Key key;
        bool goesOn;
    } cases[] = {
        {"a press", true, Key::Space, true},  {"P", false, Key::P, true},
        {"Esc", false, Key::Escape, true},    {"Space", false, Key::Space, false},
        {"Enter", false, Key::Enter, false},  {"an arrow", false, Key::Up, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        PauseSwitch& pause = PauseSwitch::Of(scene);
        pause.SetPausedByPlayer(true);
        EXPECT_TRUE(c.press ? pause.PressWhilePaused(Vector2(5.0f, 5.0f)) : pause.KeyWhilePaused(c.key))
            << "a press or key while paused is always the pause's";
        EXPECT_EQ(pause.pausedByPlayer(), !c.goesOn);
    }
}

// The handler keeps the pause for what it takes; a newer one replaces it, and the older one's
// handle going away leaves the newer in place.
TEST(PauseSwitch, TheNewestHandlerAnswersUntilItsHandleGoes) {
    Scene scene;
    PauseSwitch& pause = PauseSwitch::Of(scene);
    std::vector<int> heard;
    Subscription first = pause.SetPausedInput({.press = [&](Vector2) { heard.push_back(1); return true; },
                                               .key = [&](Key) { heard.push_back(1); return true; }});
    const Subscription second = pause.SetPausedInput({.press = [&](Vector2 point) {
                                                          heard.push_back(2);
                                                          return point.x < 100.0f;
                                                      },
                                                      .key = {}});
    first.reset();
    pause.SetPausedByPlayer(true);
    EXPECT_TRUE(pause.PressWhilePaused(Vector2(50.0f, 0.0f)));
    EXPECT_TRUE(pause.pausedByPlayer()) << "the handler took the press";
    EXPECT_TRUE(pause.KeyWhilePaused(Key::Escape));  // the newer one has no key handler
    EXPECT_FALSE(pause.pausedByPlayer());
    pause.SetPausedByPlayer(true);
    EXPECT_TRUE(pause.PressWhilePaused(Vector2(500.0f, 0.0f)));
    EXPECT_FALSE(pause.pausedByPlayer()) << "a press the handler left went on";
    EXPECT_EQ(heard, (std::vector<int>{2, 2}));
}

// A handle kept after its scene has ended touches nothing as it goes.
TEST(PauseSwitch, AHandleOutlivingItsSceneIsHarmless) {
    Subscription kept;
    {
        Scene scene;
        kept = PauseSwitch::Of(scene).SetPausedInput({.press = [](Vector2) { return true; }, .key = {}});
    }
    kept.reset();
}

}  // namespace
}  // namespace engine
