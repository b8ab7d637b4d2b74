// SPDX-License-Identifier: MIT
// The level lifecycle and the taps, driven through the real game binary and read from its trace.

#include "support/HeadlessGame.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Pellworth::test {
namespace {

// Plays JSON step scripts through the game binary and compares the exit code, the traced events
// and the saved progress with what the steps should lead to. A test creates a HeadlessGame, saves
// progress first if the run should find some, then calls Run and reads the Result. Where a run
// should succeed, its exit code is asserted before the trace is read, so a failed run shows its
// errors instead of a puzzling mismatch. This helper reduces the trace to the state changes in
// order, which lets a test pin the whole sequence and not just the last state.
std::vector<std::string> States(const HeadlessGame::Result& result) {
    std::vector<std::string> states;
    for (const auto& event : result.Events("state")) {
        states.push_back(event["value"].get<std::string>());
    }
    return states;
}

TEST(GameFlow, AFreshRunLoadsTheFirstLevelAndSavesItsIndex) {
    const HeadlessGame game;
    const auto result = game.Run(R"({"steps": [{"until": {"state": "START", "max_frames": 5}}]})");

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto loads = result.Events("level_loaded");
    // Asserted, not expected, because the lines below index loads[0] and would read past the end
    // of an empty list.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["index"], 0);
    EXPECT_EQ(loads[0]["position"], 0);
    EXPECT_EQ(loads[0]["levels"], 50);
    EXPECT_EQ(loads[0]["file"], "levels/level01.json");
    EXPECT_EQ(States(result), std::vector<std::string>{"START"});
    // Saved once as the store starts and once more as the level loads, before START.
    const auto saves = result.Events("saved");
    ASSERT_EQ(saves.size(), 2u);
    // The second save is the one made as the level loads; index, counter and coins are still 0
    // there.
    EXPECT_EQ(saves[1]["text"], R"({"level":0,"levelCounter":0,"coins":0})");
    EXPECT_EQ(result.End()["state"], "START");
    EXPECT_EQ(game.SavedProgress(), R"({"level":0,"levelCounter":0,"coins":0})");
}

// A script can wait for whichever of several states comes first: the second level reached with
// the wrong count ends the wait for the finish.
TEST(GameFlow, AWaitForEitherOfTwoStatesEndsAtTheOneThatComes) {
    const HeadlessGame game;
    game.SaveProgress(R"({"level":1,"levelCounter":1,"coins":0})");
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"stroke": {"from": "leader", "world": [[0, 60]]}},
        {"until": {"state": ["FINISH", "GAMEOVER"], "max_frames": 3000}}
    ]})");
    // Losing the level is no error to the runner: the wait was met by GAMEOVER, so the exit code
    // is 0 and not the 3 of a wait that runs out.
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.End()["state"], "GAMEOVER");
}

TEST(GameFlow, TheFirstTapStartsPlayAndASecondChangesNothing) {
    const HeadlessGame game;
    // The second tap names a screen point, and the three frames of waiting after it give an
    // unwanted state change time to reach the trace.
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}},
        {"tap": true}, {"tap": {"screen": [100, 200]}}, {"wait": 3}
    ]})");

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(States(result), (std::vector<std::string>{"START", "PLAY"}));
    EXPECT_EQ(result.Events("level_loaded").size(), 1u);
    EXPECT_EQ(result.End()["state"], "PLAY");
}

TEST(GameFlow, ASavedIndexPastTheEndTrimsTheListAtOnceAndWrapsOntoIt) {
    const HeadlessGame game;
    game.SaveProgress(R"({"level":92,"levelCounter":4,"coins":30})");
    const auto result = game.Run(R"({"steps": [{"until": {"state": "START", "max_frames": 5}}]})");

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto loads = result.Events("level_loaded");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["index"], 92);
    EXPECT_EQ(loads[0]["levels"], 46);
    // The index wraps on the trimmed list: 92 mod 46 is 0. On the full 50 levels it would have
    // been 42.
    EXPECT_EQ(loads[0]["position"], 0);
    // Trimming drops the levels at 0, 2, 4 and 6: the first left is the second level.
    EXPECT_EQ(loads[0]["file"], "levels/level02.json");
    EXPECT_EQ(result.End()["levelIndex"], 92);
    EXPECT_EQ(result.End()["coins"], 30);
    // The saved index stays 92; wrapping picks the position in the list and is not written back.
    EXPECT_EQ(game.SavedProgress(), R"({"level":92,"levelCounter":4,"coins":30})");
}

TEST(GameFlow, BadScriptsAndTimeoutsEndWithTheirExitCodes) {
    struct Case {
        const char* name;
        const char* script;
        int exitCode;
        const char* message;
    };
    // Exit code 2 marks a script that is refused or a step that cannot be carried out, and 3 a
    // wait that ran out of frames. The messages are fragments, mostly the path of the bad step, so
    // the wording around them may change. The two stroke steps lie outside what a float can hold:
    // 1e-50 would round to zero and 1e39 is above the maximum of about 3.4e38.
    const Case cases[] = {
        {"not json", "{", 2, "expected valid JSON"},
        {"unknown step", R"({"steps": [{"jump": 3}]})", 2, "steps[0].jump"},
        {"bad until state", R"({"steps": [{"until": {"state": "WON"}}]})", 2, "steps[0].until.state"},
        {"release without press", R"({"steps": [{"release": true}]})", 2, "steps[0]"},
        {"press before anything is shown", R"({"steps": [{"press": {"world": [0, 0]}}]})", 2,
         "steps[0]: nothing is on the screen yet"},
        {"a stroke that would never arrive", R"({"steps": [{"stroke": {"world": [[0, 5]], "step": 1e-50}}]})", 2,
         "steps[0].stroke.step: expected a number of world units from 0.01 to 10000"},
        {"a stroke step too large for a float", R"({"steps": [{"stroke": {"world": [[0, 5]], "step": 1e39}}]})", 2,
         "steps[0].stroke.step"},
        {"a point too far out to reach", R"({"steps": [{"move": {"world": [1e9, 0]}}]})", 2, "steps[0].move"},
        {"state never reached", R"({"steps": [{"until": {"state": "FINISH", "max_frames": 20}}]})", 3,
         "did not become FINISH within 20 frames"},
        {"none of the states reached", R"({"steps": [{"until": {"state": ["FINISH", "GAMEOVER"], "max_frames": 20}}]})",
         3, "did not become FINISH or GAMEOVER within 20 frames"},
        {"an empty list of states", R"({"steps": [{"until": {"state": []}}]})", 2, "steps[0].until"},
        {"a list with a state that is not one", R"({"steps": [{"until": {"state": ["START", "WON"]}}]})", 2,
         "steps[0].until.state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, and EXPECT below, so one failing script does not keep the
        // later ones from running.
        const HeadlessGame game;
        const auto result = game.Run(c.script);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    }
}

// The trace only watches: saved text that is not UTF-8 is kept aside as usual, and the game starts.
TEST(GameFlow, SavedTextThatIsNotUtf8NeitherStopsTheGameNorTheTrace) {
    const HeadlessGame game;
    // An ordinary literal, not a raw one, because the hex escapes have to become the bytes FF and
    // FE, which occur in no valid UTF-8 text.
    game.SaveProgress("{\"level\":1,\"x\":\"\xff\xfe\"}");
    const auto result = game.Run(R"({"steps": [{"until": {"state": "START", "max_frames": 30}}]})");

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.Events("level_loaded").size(), 1u);
    EXPECT_EQ(result.End()["state"], "START");
}

TEST(GameFlow, EveryLogLineAndTheEndReachTheTrace) {
    const HeadlessGame game;
    // Quitting is a normal end with exit code 0. The wait of 100 behind it is there to show in the
    // frame count if the quit were ignored.
    const auto result = game.Run(R"({"steps": [{"wait": 2}, {"quit": true}, {"wait": 100}]})");

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    bool savedLine = false;
    for (const auto& line : result.Events("log")) {
        // Once a matching line is found the flag stays true, so log lines before and after it do
        // not matter.
        savedLine = savedLine || (line["level"] == "info" && line["text"] == "saved");
    }
    EXPECT_TRUE(savedLine);
    EXPECT_EQ(result.End()["frame"], 2);  // quit stops before the long wait
}

}  // namespace
}  // namespace Pellworth::test
