// SPDX-License-Identifier: MIT
// The heads-up display, the hint and analytics as the trace and the state folder show them, driven
// through the real game binary.

#include "engine/platform/TempFolder.hpp"
#include "support/ContentCopy.hpp"
#include "support/HeadlessGame.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

// The trace's ui, analytics and progression events and its state changes, each as compact text
// without its frame, in order.
std::vector<std::string> Story(const HeadlessGame::Result& result) {
    // The trace is const and each event is copied in the loop, so dropping the frame leaves the
    // result whole for later checks. Without the frame, an expected line fixes the order of events
    // but not their timing.
    std::vector<std::string> story;
    for (engine::JsonDocument event : result.trace) {
        const std::string kind = event.value("event", "");
        if (kind == "ui" || kind == "analytics" || kind == "progression" || kind == "state") {
            event.erase("frame");
            story.push_back(engine::Json::ToText(event));
        }
    }
    return story;
}

// The lines of a file without their line ends. A missing file, or a folder in its place, gives an
// empty list, so a caller's comparison fails with the expected lines shown. A line end at the
// close of the file adds no empty last line.
std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    if (!std::filesystem::is_regular_file(file)) {
        return lines;
    }
    std::istringstream text(engine::test::TempFolder::ReadFile(file));
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(HudTrace, AFreshRunShowsThePromptsTheHintAndReportsTheLevel) {
    const HeadlessGame game;
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true}, {"wait": 2}
    ]})");

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    // Compared as exact text, so the order of the keys within an event counts as much as the order
    // of the events.
    const std::vector<std::string> expected{
        R"({"event":"state","value":"START"})",
        R"({"event":"analytics","name":"level_start","params":{"level":1}})",
        R"({"event":"ui","widget":"lesson","text":"DRAW A ROUTE TO THE FINISH"})",
        R"({"event":"ui","widget":"tapToPlay","text":"SWIPE TO DRAW"})",
        R"({"event":"ui","widget":"levelnumText","text":"Level 1"})",
        R"({"event":"ui","widget":"coinsCounter","text":"0"})",
        R"({"event":"ui","widget":"tutor","visible":true})",
        R"({"event":"state","value":"PLAY"})",
        R"({"event":"ui","widget":"restart","visible":true})",
        R"({"event":"ui","widget":"tapToPlay","text":""})",
        R"({"event":"progression","status":"start","name":"1"})",
        R"({"event":"ui","widget":"tutor","visible":false})",
        // The finger lifted and no route was drawn: the player is told again what to do.
        R"({"event":"ui","widget":"tapToPlay","text":"SWIPE TO DRAW"})",
    };
    std::vector<std::string> story = Story(result);
    // Level-play events (the car counter among them) may come in between; these keep their order.
    std::erase_if(story, [](const std::string& line) { return line.find("carCounter") != std::string::npos; });
    EXPECT_EQ(story, expected);

    // The state folder gets the same events as the trace, one JSON object to a line, but without
    // the "event" and "frame" keys.
    EXPECT_EQ(FileLines(game.dataFolder() / "analytics.jsonl"),
              std::vector<std::string>{R"({"name":"level_start","params":{"level":1}})"});
    EXPECT_EQ(FileLines(game.dataFolder() / "progression.jsonl"),
              std::vector<std::string>{R"({"status":"start","name":"1"})"});
}

// Level 1 as a straight track from z = 0 to the finish at z = 40, with the given gates, obstacle
// and lesson, played along the straight line to its end.
HeadlessGame::Result PlayStraight(const HeadlessGame& game, const ContentCopy& content, int start, int need,
                                  const engine::JsonDocument& gates, const engine::JsonDocument& obstacles,
                                  const std::string& lesson) {
    // Everything that can change the count or stop the cars is replaced here, so the outcome
    // depends on the arguments alone; fields not named keep their shipped values. The stroke ends
    // at z = 45, five past the finish, so the route crosses it. Either ending stops the wait,
    // since callers expect wins as well as losses.
    content.Edit("levels/level01.json", [&](engine::JsonDocument& level) {
        level["startCarCount"] = start;
        level["needCarCount"] = need;
        level["homePosition"] = {0, 0, 0};
        level["finishPosition"] = {0, 0, 40};
        level["countChangers"] = gates;
        level["obstacles"] = obstacles;
        level["coinObjects"] = engine::JsonDocument::array();
        level["lesson"] = lesson;
    });
    return game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"wait": 5}, {"tap": true},
        {"stroke": {"from": "leader", "world": [[0, 45]]}},
        {"until": {"state": ["FINISH", "GAMEOVER"], "max_frames": 3000}}, {"wait": 90}
    ]})",
                    content.path());
}

// A gate centred on x = 0, where the straight route of PlayStraight must pass through it.
engine::JsonDocument Gate(const char* type, int value, float z) {
    return {{"position", {0, 0, z}}, {"rotation", {0, 0, 0, 1}}, {"type", type}, {"value", value}};
}

// The trail starts with the first count, then holds each gate's label followed by the count after
// it: 3, X2 gives 6, +5 gives 11. That run loses with 11 against a wanted 9, so more than enough
// is still a loss. The crash case reaches exactly the wanted 5 (2 + 3), which leaves the cone as
// the only reason to lose.
TEST(HudTrace, TheOutcomeAndTheEndLineCarryTheCountTrail) {
    const struct {
        const char* what;
        int start;
        int need;
        engine::JsonDocument gates;
        engine::JsonDocument obstacles;
        const char* outcome;
    } cases[] = {
        {"a count loss through two gates", 3, 9,
         engine::JsonDocument::array({Gate("multiply", 2, 10.0f), Gate("plus", 5, 22.0f)}),
         engine::JsonDocument::array(), R"({"event":"outcome","won":false,"trail":[3,"X2",6,"+5",11],"wanted":9})"},
        {"a win through a gate", 2, 4, engine::JsonDocument::array({Gate("multiply", 2, 15.0f)}),
         engine::JsonDocument::array(), R"({"event":"outcome","won":true,"trail":[2,"X2",4],"wanted":4})"},
        {"a crash into a cone", 2, 5, engine::JsonDocument::array({Gate("plus", 3, 10.0f)}),
         engine::JsonDocument::array(
             {{{"position", {0, 0, 25}}, {"rotation", {0, 0, 0, 1}}, {"type", "cone"}}}),
         R"({"event":"outcome","won":false,"trail":[2,"+3",5],"wanted":5,"hit":"cone"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new state folder and a new content copy for each case, so no saved progress or edited
        // level carries over to the next.
        const HeadlessGame game;
        const ContentCopy content;
        const auto result = PlayStraight(game, content, c.start, c.need, c.gates, c.obstacles, "");
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        std::vector<engine::JsonDocument> outcomes = result.Events("outcome");
        // Stops here on a wrong count, because the lines below index the first outcome.
        ASSERT_EQ(outcomes.size(), 1u) << "once, when the level is decided";
        outcomes[0].erase("frame");
        EXPECT_EQ(engine::Json::ToText(outcomes[0]), c.outcome);
        // The trace's closing line must repeat the trail, so the expected one is taken from the
        // same text as the outcome.
        EXPECT_EQ(result.End()["trail"], engine::Json::Parse(c.outcome)["trail"]);
    }
}

TEST(HudTrace, TheLessonShowsAtTheStartAndGoesWhenTheConvoySetsOff) {
    const HeadlessGame game;
    const ContentCopy content;
    // One car wanted and one at the start, with no gates: nothing but the lesson matters to this
    // run.
    const auto result = PlayStraight(game, content, 1, 1, engine::JsonDocument::array(),
                                     engine::JsonDocument::array(), "A GATE CHANGES THE COUNT");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    std::vector<std::string> texts;
    for (const auto& change : result.WidgetChanges("lesson")) {
        // A change without a text becomes "?", which matches neither expected entry and so fails
        // the comparison.
        texts.push_back(change.value("text", "?"));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"A GATE CHANGES THE COUNT", ""}));

    const HeadlessGame plain;
    const ContentCopy without;
    // The key is removed altogether, which is a different case from the empty lesson the outcome
    // test passes.
    without.Edit("levels/level01.json", [](engine::JsonDocument& level) { level.erase("lesson"); });
    const auto none =
        plain.Run(R"({"steps": [{"until": {"state": "START", "max_frames": 5}}, {"wait": 2}]})", without.path());
    ASSERT_EQ(none.exitCode, 0) << none.errors;
    EXPECT_EQ(none.WidgetChanges("lesson").size(), 0u) << "a level without a lesson shows none";
}

TEST(HudTrace, TheRestartButtonReplaysTheLevelWithoutTakingTheClickForATap) {
    const HeadlessGame game;
    // The saved level counts from 0 and the reported one from 1, so 2 here is level 3 in the
    // events below. The differing levelCounter of 5 shows which of the two is reported.
    game.SaveProgress(R"({"level":2,"levelCounter":5,"coins":0})");
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"click": "restart"}, {"wait": 3}
    ]})");

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto states = result.Events("state");
    // START, PLAY, START. Had the click also counted as a tap, the frames waited after it would
    // show a fourth change, back to PLAY.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[1]["value"], "PLAY");
    EXPECT_EQ(states[2]["value"], "START") << "the click replays the level and starts no play";
    const auto analytics = result.Events("analytics");
    ASSERT_EQ(analytics.size(), 3u);
    EXPECT_EQ(analytics[1]["name"], "level_fail");
    EXPECT_EQ(analytics[1]["params"]["level"], 3);
    EXPECT_EQ(analytics[2]["name"], "level_start");
    EXPECT_EQ(analytics[2]["params"]["level"], 3);
    const auto progression = result.Events("progression");
    ASSERT_EQ(progression.size(), 1u) << "the state went from PLAY straight back to START, never to GAMEOVER";
    EXPECT_EQ(progression[0]["name"], "3");
    EXPECT_EQ(result.Events("level_loaded").size(), 2u);
    // Keeps the last text only: play clears the prompt, and the replay has to bring it back.
    std::string prompt;
    for (const auto& event : result.WidgetChanges("tapToPlay")) {
        prompt = event["text"].get<std::string>();
    }
    EXPECT_EQ(prompt, "SWIPE TO DRAW");
    EXPECT_EQ(result.End()["state"], "START");
    EXPECT_EQ(FileLines(game.dataFolder() / "analytics.jsonl").size(), 3u);
}

TEST(HudTrace, ClickingAButtonThatIsNotShownIsAScriptError) {
    const HeadlessGame game;
    // No tap comes first, so the game is still at START, where the restart button is not shown
    // yet. Steps count from 0, which makes the click steps[1].
    const auto result = game.Run(R"({"steps": [{"wait": 1}, {"click": "restart"}]})");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errors.find("steps[1].click"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("restart"), std::string::npos) << result.errors;

    // A button is clicked by its name, so a number is refused as well, with the same exit code.
    const auto bad = game.Run(R"({"steps": [{"click": 3}]})");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.errors.find("steps[0].click"), std::string::npos) << bad.errors;
}

TEST(HudTrace, AnUnwritableStateFolderCostsOnlyTheAnalytics) {
    const HeadlessGame game;
    // A folder where the analytics file should be: it can never be opened for writing.
    std::filesystem::create_directories(game.dataFolder() / "analytics.jsonl");
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true}, {"click": "restart"}, {"wait": 2}
    ]})");

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.Events("analytics").size(), 3u) << "the game reported every event";
    int warnings = 0;
    for (const auto& line : result.Events("log")) {
        // Other log lines may appear; only those naming the file are counted.
        if (line["text"].get<std::string>().find("analytics.jsonl") != std::string::npos) {
            ++warnings;
        }
    }
    // Three events fail to reach the file, yet the warning comes once, not once for each event.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(result.End()["state"], "START");
}

}  // namespace
}  // namespace Pellworth::test
