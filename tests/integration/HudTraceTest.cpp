// The heads-up display, the hint and analytics as the trace and the state folder show them, driven
// through the real game binary.

#include "engine/platform/TempFolder.hpp"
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
    // The result stays untouched: each event is copied in the loop below, because erasing its
    // frame changes it.
    std::vector<std::string> story;
    for (engine::JsonDocument event : result.trace) {
        // An event without a name yields an empty kind and is passed over like the kinds not
        // wanted here.
        const std::string kind = event.value("event", "");
        if (kind == "ui" || kind == "analytics" || kind == "progression" || kind == "state") {
            // Without the frame, the expected texts hold whichever frame an event falls in; only
            // order and content count.
            event.erase("frame");
            story.push_back(engine::Json::ToText(event));
        }
    }
    return story;
}

// Gives no lines for a missing file or for a folder of that name, so a caller can't tell those
// from an empty file.
std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    if (!std::filesystem::is_regular_file(file)) {
        return lines;
    }
    std::istringstream text(engine::test::TempFolder::ReadFile(file));
    // A newline at the end of the file adds no empty last line, so the number of lines equals the
    // number of records written.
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
    // Compared as whole text, so the order of keys within an event matters as well as the order of
    // events. The first tap changes the state to PLAY before the restart button appears and the
    // prompt is emptied.
    const std::vector<std::string> expected{
        R"({"event":"state","value":"START"})",
        R"({"event":"analytics","name":"level_start","params":{"level":1}})",
        R"({"event":"ui","widget":"tapToPlay","text":"SWIPE TO DRAW"})",
        R"({"event":"ui","widget":"levelnumText","text":"Level 1"})",
        R"({"event":"ui","widget":"coinsCounter","text":"0"})",
        R"({"event":"ui","widget":"tutor","visible":true})",
        R"({"event":"state","value":"PLAY"})",
        R"({"event":"ui","widget":"restart","visible":true})",
        R"({"event":"ui","widget":"tapToPlay","text":""})",
        R"({"event":"progression","status":"start","name":"1"})",
        R"({"event":"ui","widget":"tutor","visible":false})",
    };
    std::vector<std::string> story = Story(result);
    // Level-play events (the car counter among them) may come in between; these keep their order.
    std::erase_if(story, [](const std::string& line) { return line.find("carCounter") != std::string::npos; });
    // Equality of the whole list also catches an extra or repeated event, not just a missing one.
    EXPECT_EQ(story, expected);

    // The files hold the same records as the trace, but without its "event" and "frame" keys.
    EXPECT_EQ(FileLines(game.dataFolder() / "analytics.jsonl"),
              std::vector<std::string>{R"({"name":"level_start","params":{"level":1}})"});
    EXPECT_EQ(FileLines(game.dataFolder() / "progression.jsonl"),
              std::vector<std::string>{R"({"status":"start","name":"1"})"});
}

TEST(HudTrace, TheRestartButtonReplaysTheLevelWithoutTakingTheClickForATap) {
    const HeadlessGame game;
    // The saved level counts from zero: level 2 here is reported as level 3 in the analytics and
    // the progression below.
    game.SaveProgress(R"({"level":2,"levelCounter":5,"coins":0})");
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"click": "restart"}, {"wait": 3}
    ]})");

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto states = result.Events("state");
    // Asserted, not expected, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[1]["value"], "PLAY");
    EXPECT_EQ(states[2]["value"], "START") << "the click replays the level and starts no play";
    const auto analytics = result.Events("analytics");
    // In order: the start of the level, the fail that the restart reports, and the start of the
    // replay.
    ASSERT_EQ(analytics.size(), 3u);
    EXPECT_EQ(analytics[1]["name"], "level_fail");
    EXPECT_EQ(analytics[1]["params"]["level"], 3);
    EXPECT_EQ(analytics[2]["name"], "level_start");
    EXPECT_EQ(analytics[2]["params"]["level"], 3);
    const auto progression = result.Events("progression");
    ASSERT_EQ(progression.size(), 1u) << "the state went from PLAY straight back to START, never to GAMEOVER";
    EXPECT_EQ(progression[0]["name"], "3");
    // Loaded once at launch and once more for the replay.
    EXPECT_EQ(result.Events("level_loaded").size(), 2u);
    std::string prompt;
    // Keeps the last text only: play empties the prompt, and the replay has to bring it back.
    for (const auto& event : result.WidgetChanges("tapToPlay")) {
        prompt = event["text"].get<std::string>();
    }
    EXPECT_EQ(prompt, "SWIPE TO DRAW");
    EXPECT_EQ(result.End()["state"], "START");
    EXPECT_EQ(FileLines(game.dataFolder() / "analytics.jsonl").size(), 3u);
}

TEST(HudTrace, ClickingAButtonThatIsNotShownIsAScriptError) {
    const HeadlessGame game;
    // No tap comes first, so play has not begun and the restart button is not on the screen.
    const auto result = game.Run(R"({"steps": [{"wait": 1}, {"click": "restart"}]})");
    EXPECT_EQ(result.exitCode, 2);
    // Steps count from zero, so the click, second in the script, is named steps[1].
    EXPECT_NE(result.errors.find("steps[1].click"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("restart"), std::string::npos) << result.errors;

    // A click needs a widget's name; a number is refused with the same exit code, and the error
    // again names the step.
    const auto bad = game.Run(R"({"steps": [{"click": 3}]})");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.errors.find("steps[0].click"), std::string::npos) << bad.errors;
}

TEST(HudTrace, AnUnwritableStateFolderCostsOnlyTheAnalytics) {
    const HeadlessGame game;
    // A folder where the analytics file should be: it can never be opened for writing.
    std::filesystem::create_directories(game.dataFolder() / "analytics.jsonl");
    // The same tap and restart as in the replay test, so the same three analytics events are due
    // although none can be written.
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true}, {"click": "restart"}, {"wait": 2}
    ]})");

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.Events("analytics").size(), 3u) << "the game reported every event";
    int warnings = 0;
    for (const auto& line : result.Events("log")) {
        // Only log lines that name the file count, so other messages in the log can't upset the
        // total.
        if (line["text"].get<std::string>().find("analytics.jsonl") != std::string::npos) {
            ++warnings;
        }
    }
    // Three events fail to reach the file, yet the log mentions it once, not once per event.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(result.End()["state"], "START");
}

}  // namespace
}  // namespace Pellworth::test
