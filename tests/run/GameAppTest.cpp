// SPDX-License-Identifier: MIT
#include "run/GameApp.hpp"

#include "engine/core/Json.hpp"
#include "engine/core/LogCapture.hpp"
#include "engine/platform/DataFolderLock.hpp"
#include "engine/platform/TempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

using engine::test::TempFolder;

const std::filesystem::path kWinLevelOne = std::filesystem::path(CONVOY_WEB_SCRIPTS_DIR) / "level01-win.json";

LaunchOptions HeadlessOptions(const TempFolder& folder) {
    LaunchOptions options;
    options.contentFolder = CONVOY_SOURCE_CONTENT_DIR;
    options.dataFolder = folder / "data";
    options.trace = folder / "trace.jsonl";
    options.headless = true;
    return options;
}

// What the game did, frame by frame; the log lines name the folders, which differ between runs.
std::vector<std::string> GameEvents(const std::filesystem::path& trace) {
    std::istringstream lines(TempFolder::ReadFile(trace));
    std::vector<std::string> events;
    for (std::string line; std::getline(lines, line);) {
        if (engine::Json::Parse(line)["event"] != "log") {
            events.push_back(line);
        }
    }
    return events;
}

int RunInSteps(GameApp& app) {
    if (const auto refused = app.Start()) {
        return *refused;
    }
    while (app.RunPass(0) != GameApp::Pass::Ended) {
    }
    return app.Finish();
}

// A host that paces the frames itself (a browser) plays the very game Run plays: every event in
// the same frame, to the same end.
TEST(GameApp, AGamePlayedInStepsIsTheGameRunPlays) {
    const engine::LogCapture log;
    const TempFolder whole;
    const TempFolder stepped;
    LaunchOptions options = HeadlessOptions(whole);
    options.script = kWinLevelOne;
    ASSERT_EQ(GameApp(options, [](const char*) { return nullptr; }).Run(), GameApp::kExitSuccess);
    options = HeadlessOptions(stepped);
    options.script = kWinLevelOne;
    GameApp app(options, [](const char*) { return nullptr; });
    ASSERT_EQ(RunInSteps(app), GameApp::kExitSuccess);

    const auto events = GameEvents(whole / "trace.jsonl");
    EXPECT_EQ(GameEvents(stepped / "trace.jsonl"), events);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(engine::Json::Parse(events.back())["state"], "FINISH");
}

// Without a script a headless run plays the frames asked for, one a pass.
TEST(GameApp, AHeadlessRunInStepsPlaysItsFramesOneAPass) {
    const engine::LogCapture log;
    const TempFolder folder;
    LaunchOptions options = HeadlessOptions(folder);
    options.frames = 3;
    GameApp app(options, [](const char*) { return nullptr; });
    ASSERT_EQ(app.Start(), std::nullopt);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(app.RunPass(0), GameApp::Pass::Frame);
    }
    EXPECT_EQ(app.RunPass(0), GameApp::Pass::Ended);
    EXPECT_EQ(app.RunPass(0), GameApp::Pass::Ended);
    EXPECT_EQ(app.Finish(), GameApp::kExitSuccess);
    EXPECT_EQ(engine::Json::Parse(GameEvents(folder / "trace.jsonl").back())["frame"], 3);
}

// Bad input stops the start with its exit code, and nothing more is to be called.
TEST(GameApp, AStartThatCannotBeMadeGivesItsExitCode) {
    const engine::LogCapture log;
    const TempFolder folder;
    TempFolder::WriteFile(folder / "broken.json", "{\"steps\": [");
    TempFolder::WriteFile(folder / "a-file", "");
    struct Case {
        const char* name;
        void (*spoil)(LaunchOptions&, const TempFolder&);
    };
    const Case cases[] = {
        {"a script that does not parse",
         [](LaunchOptions& options, const TempFolder& at) { options.script = at / "broken.json"; }},
        {"a data folder that is a file",
         [](LaunchOptions& options, const TempFolder& at) { options.dataFolder = at / "a-file"; }},
        {"content that is not there",
         [](LaunchOptions& options, const TempFolder& at) { options.contentFolder = at / "no-content"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchOptions options = HeadlessOptions(folder);
        c.spoil(options, folder);
        GameApp app(options, [](const char*) { return nullptr; });
        EXPECT_EQ(app.Start(), std::optional<int>(GameApp::kExitBadInput));
    }
}

// A box waits for a click, so only a player's own game in a window shows one: never a run that a
// tool or a test starts, and never without a display to show it on.
TEST(GameApp, OnlyAPlayersWindowedGameSaysARefusalInABox) {
    struct Case {
        const char* name;
        void (*set)(LaunchOptions&);
        bool displayThere;
        bool shown;
    };
    const Case cases[] = {
        {"a player's window", [](LaunchOptions&) {}, true, true},
        {"a player's window, no display", [](LaunchOptions&) {}, false, false},
        {"headless", [](LaunchOptions& o) { o.headless = true; }, true, false},
        {"solver", [](LaunchOptions& o) { o.solve = true; }, true, false},
        {"scripted window", [](LaunchOptions& o) { o.script = "steps.json"; }, true, false},
        {"screenshot", [](LaunchOptions& o) { o.screenshot = "frame.png"; }, true, false},
        {"counted frames", [](LaunchOptions& o) { o.framesGiven = true; }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchOptions options;
        options.headless = false;
        c.set(options);
        EXPECT_EQ(GameApp::ShowsRefusalInABox(options, c.displayThere), c.shown);
    }
}

TEST(GameApp, AHeadlessSecondGameOnALockedFolderStopsWithoutABox) {
    const engine::LogCapture log;
    const TempFolder folder;
    const LaunchOptions options = HeadlessOptions(folder);
    std::filesystem::create_directories(*options.dataFolder);
    const engine::DataFolderLock firstGame(*options.dataFolder);
    int boxes = 0;
    GameApp app(
        options, [](const char*) { return nullptr; }, {},
        [&boxes](const std::string&, const std::string&) { ++boxes; });
    EXPECT_EQ(app.Start(), std::optional<int>(GameApp::kExitBadInput));
    EXPECT_EQ(boxes, 0);
}

}  // namespace
}  // namespace Pellworth
