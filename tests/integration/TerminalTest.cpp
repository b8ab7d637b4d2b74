// SPDX-License-Identifier: MIT
// What a player who starts the game from a terminal sees there, and what its log keeps.

#include "engine/platform/TempFolder.hpp"
#include "support/GameProcess.hpp"
#include "support/HeadlessGame.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace Pellworth::test {
namespace {

// Runs the real game as a child process and compares what it prints on its error stream with what
// it leaves in the data folder. One test plays a short headless script to a normal end, then reads
// convoy.log from the same folder, so a line missing from the terminal can still be found in the
// file. The other takes write permission off the folder first and expects the start to stop there.
TEST(Terminal, AQuietRunShowsNoInfoLinesWhileItsLogStartsWithTheVersionAndTheFolders) {
    const HeadlessGame game;
    const auto result = game.Run(R"({"steps": [{"until": {"state": "START", "max_frames": 30}}]})");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.errors.find("[info]"), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("Social SDK: initialising"), std::string::npos) << result.errors;

    const std::string log = engine::test::TempFolder::ReadFile(game.dataFolder() / "convoy.log");
    // The start of the game still tells its story in the file.
    EXPECT_NE(log.find("Social SDK: initialising"), std::string::npos) << log;
    // With no newline in the log, find gives npos and substr returns the whole text, so the checks
    // below still have something to search.
    const std::string first = log.substr(0, log.find('\n'));
    const std::string folder = game.dataFolder().string();
    EXPECT_TRUE(
        std::regex_search(first, std::regex(R"(^\[[^\]]+\] \[info\] convoy [0-9]+\.[0-9]+\.[0-9]+ starting; )")))
        << first;
    // Plain searches, because a path may hold characters such as dots that a regex would read as
    // patterns.
    for (const std::string& named : {"content " + std::string(CONVOY_SOURCE_CONTENT_DIR), "data " + folder,
                                     "state " + folder, "log " + (game.dataFolder() / "convoy.log").string()}) {
        EXPECT_NE(first.find(named), std::string::npos) << named << " in\n" << first;
    }
}

TEST(Terminal, ADataFolderTheGameMayNotWriteStopsTheStartWithOneLineNamingWhy) {
    GameProcess game;
    if (!game.Unset("CONVOY_ATTRIBUTION_KEY").RunAsPlayer()) {
        GTEST_SKIP() << "running as root without setpriv to drop root rights";
    }
    const engine::test::TempFolder data;
    // Mode 0555 still lets the game enter and list the folder but not create a file in it, so
    // making convoy.lock is the step that fails.
    std::filesystem::permissions(data.path(), std::filesystem::perms(0555));

    const GameProcess::Result run = game.Run(
        {"--headless", "--frames", "3", "--data-dir", data.path().string(), "--content", CONVOY_SOURCE_CONTENT_DIR});
    // The owner's rights come back before the checks, so the folder is writable again when it goes
    // out of scope.
    std::filesystem::permissions(data.path(), std::filesystem::perms::owner_all);

    EXPECT_EQ(run.exitCode, 2);
    // The whole error text is compared, final newline included, so one extra line would fail the
    // test.
    EXPECT_EQ(run.err, fmt::format("convoy: cannot write the data folder '{}': cannot create '{}': Permission denied\n",
                                   data.path().string(), (data / "convoy.lock").string()));
}

}  // namespace
}  // namespace Pellworth::test
