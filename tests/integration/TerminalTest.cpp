// What a player who starts the game from a terminal sees there, and what its log keeps.

#include "support/HeadlessGame.hpp"

#include "engine/platform/TempFolder.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

namespace Pellworth::test {
namespace {

TEST(Terminal, AQuietRunShowsNoInfoLinesWhileItsLogStartsWithTheVersionAndTheFolders) {
    const HeadlessGame game;
    const auto result = game.Run(R"({"steps": [{"until": {"state": "START", "max_frames": 30}}]})");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.errors.find("[info]"), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("Social SDK: initialising"), std::string::npos) << result.errors;

    const std::string log = engine::test::TempFolder::ReadFile(game.dataFolder() / "convoy.log");
    // The start of the game still tells its story in the file.
    EXPECT_NE(log.find("Social SDK: initialising"), std::string::npos) << log;
    const std::string first = log.substr(0, log.find('\n'));
    const std::string folder = game.dataFolder().string();
    EXPECT_TRUE(
        std::regex_search(first, std::regex(R"(^\[[^\]]+\] \[info\] convoy [0-9]+\.[0-9]+\.[0-9]+ starting; )")))
        << first;
    for (const std::string& named : {"content " + std::string(CONVOY_SOURCE_CONTENT_DIR), "data " + folder,
                                     "state " + folder, "log " + (game.dataFolder() / "convoy.log").string()}) {
        EXPECT_NE(first.find(named), std::string::npos) << named << " in\n" << first;
    }
}

TEST(Terminal, ADataFolderTheGameMayNotWriteStopsTheStartWithOneLineNamingWhy) {
    // Root writes any folder whatever its mode, so the game runs as a user without special rights.
    std::string asPlayer;
    if (geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "running as root without setpriv to drop root rights";
        }
        asPlayer = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    const engine::test::TempFolder data;
    const engine::test::TempFolder capture;
    std::filesystem::permissions(data.path(), std::filesystem::perms(0555));

    const auto errors = capture / "stderr.txt";
    const auto command = fmt::format(
        "env -u CONVOY_ATTRIBUTION_KEY {}'{}' --headless --frames 3 --data-dir '{}' --content '{}' 2>'{}' </dev/null",
        asPlayer, CONVOY_BINARY, data.path().string(), CONVOY_SOURCE_CONTENT_DIR, errors.string());
    const int status = std::system(command.c_str());
    std::filesystem::permissions(data.path(), std::filesystem::perms::owner_all);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(engine::test::TempFolder::ReadFile(errors),
              fmt::format("convoy: cannot write the data folder '{}': cannot create '{}': Permission denied\n",
                          data.path().string(), (data / "convoy.lock").string()));
}

}  // namespace
}  // namespace Pellworth::test
