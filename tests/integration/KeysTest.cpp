// SPDX-License-Identifier: MIT
// The keyboard through the real game binary: Space and Enter do what a tap does, Esc leaves a
// screen or pauses, and the pause's QUIT asks before it ends the run, which keeps the progress.

#include "support/HeadlessGame.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

using engine::JsonDocument;

std::vector<std::string> States(const HeadlessGame::Result& result) {
    std::vector<std::string> states;
    for (const JsonDocument& change : result.Events("state")) {
        states.push_back(change["value"].get<std::string>());
    }
    return states;
}

std::vector<bool> Shown(const HeadlessGame::Result& result, std::string_view widget) {
    std::vector<bool> shown;
    for (const JsonDocument& change : result.WidgetChanges(widget)) {
        shown.push_back(change["visible"].get<bool>());
    }
    return shown;
}

// Level 1 played with keys for every tap: Space starts it, a stroke from the leader to the finish
// wins it, and Space (or Enter) on the win goes on to level 2.
TEST(Keys, SpaceOrEnterPlaysLevelOneToTheFinishAndOnToLevelTwo) {
    for (const char* key : {"space", "enter"}) {
        SCOPED_TRACE(key);
        const HeadlessGame game;
        const std::string press = std::string(R"({"key": ")") + key + R"("})";
        const auto result = game.Run(R"({"steps": [
            {"until": {"state": "START", "max_frames": 5}}, )" + press + R"(, {"wait": 2},
            {"stroke": {"from": "leader", "world": [[0, 52], [0, 57]]}},
            {"until": {"state": "FINISH", "max_frames": 3000}}, {"wait": 30}, )" + press + R"(,
            {"until": {"state": "START", "max_frames": 300}}
        ]})");
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(States(result), (std::vector<std::string>{"START", "PLAY", "FINISH", "START"}));
        const auto loads = result.Events("level_loaded");
        ASSERT_EQ(loads.size(), 2u);
        EXPECT_EQ(loads[1]["file"], "levels/level02.json");
    }
}

// Esc on the level, Space after it: the pause comes in Esc's frame and the Space pressed while
// it lasts goes nowhere, not even once the game goes on.
TEST(Keys, KeysPressedWhileThePauseLastsReachNoLevel) {
    const HeadlessGame game;
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"wait": 5}, {"key": "escape"}, {"wait": 2},
        {"key": "space"}, {"key": "enter"}, {"key": "escape"}, {"wait": 5}
    ]})");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(States(result), std::vector<std::string>{"START"});
    EXPECT_EQ(Shown(result, "paused"), (std::vector<bool>{true, false}));
}

// Esc on the level pauses: no frame runs, Esc goes on again. Pausing, QUIT asks; a press beside
// the question is no answer; Esc takes the question back and the pause stays; KEEP PLAYING too;
// QUIT then QUIT ends the run at once, as closing the window does, with the progress saved.
TEST(Keys, EscapePausesAndTheQuitOfThePauseAsksFirst) {
    const HeadlessGame game;
    game.SaveProgress(R"({"level":0,"levelCounter":0,"coins":4})");
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"wait": 5},
        {"key": "escape"}, {"wait": 30}, {"key": "escape"}, {"wait": 3},
        {"key": "escape"}, {"click": "quit"}, {"tap": {"screen": [5, 5]}}, {"key": "escape"},
        {"click": "quit"}, {"click": "quitCancel"}, {"click": "quit"}, {"click": "quitConfirm"},
        {"wait": 100}, {"key": "space"}
    ]})");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(Shown(result, "paused"), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Shown(result, "quitAsk"), (std::vector<bool>{true, false, true, false, true}));
    const auto pauses = result.WidgetChanges("paused");
    // The first pause ran no frame: it went on in the frame it came in.
    EXPECT_EQ(pauses[1]["frame"], pauses[0]["frame"]);
    // The run ended at QUIT: the last pause's frame, none of the frames waited after it.
    EXPECT_EQ(result.End()["frame"], pauses[2]["frame"]);
    EXPECT_EQ(States(result), std::vector<std::string>{"START"});
    EXPECT_EQ(game.SavedProgress(), R"({"level":0,"levelCounter":0,"coins":4})");
}

// While the question shows, P still goes on, and the question goes with the pause.
TEST(Keys, PGoesOnFromTheQuestionAndTheNextPauseStartsPlain) {
    const HeadlessGame game;
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"wait": 5},
        {"key": "p"}, {"click": "quit"}, {"key": "p"}, {"wait": 3}, {"key": "p"}, {"wait": 3}
    ]})");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(Shown(result, "paused"), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Shown(result, "quitAsk"), (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace Pellworth::test
