// SPDX-License-Identifier: MIT
// What a player sees when the saved progress cannot be used as it is: another game holds the data
// folder, the file is damaged, or it cannot be written. Driven through the real binary.

#include "engine/platform/DataFolderLock.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/TempFolder.hpp"
#include "support/GameProcess.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ShippedLevels.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>


#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Pellworth::test {
namespace {

using engine::test::TempFolder;

constexpr const char* kFresh = R"({"level":0,"levelCounter":0,"coins":0})";
constexpr const char* kLevelThree = R"({"level":3,"levelCounter":3,"coins":30})";
constexpr const char* kUntilStart = R"({"steps": [{"until": {"state": "START", "max_frames": 5}}]})";

std::vector<std::string> GameMessages(const std::string& errors) {
    std::vector<std::string> lines;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("convoy:")) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Progress with enough other entries to fill several pages, as a store looks after a while.
void WriteProgress(const std::filesystem::path& file, const std::string& saved) {
    const auto store = engine::PreferenceStore::Open(file);
    store->SetString("saved", saved);
    for (int i = 0; i < 300; ++i) {
        store->SetString(fmt::format("filler {}", i), std::string(100, 'x'));
    }
    // As at a level's end: closing keeps the log, so the entries reach the main file only here.
    store->Save();
}

// How many lines of the trace a running game has written so far that contain the text.
int TraceLinesWith(const std::filesystem::path& trace, const std::string& text) {
    if (!std::filesystem::exists(trace)) {
        return 0;
    }
    std::istringstream lines(TempFolder::ReadFile(trace));
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Another program (a backup, a database tool) takes the store's write lock once the first level is
// loaded and keeps it until the game has gone on to the next level and tried to save it there.
TEST(StoreFaults, AStoreLockedByAnotherProgramAcrossALevelsEndChangesNothingThePlayerSees) {
    const ShippedLevel first = ShippedLevels().at(0);
    // A headless game runs its frames as fast as it can, so the other program may take the lock
    // only after the level has ended; such a run proves nothing and is played again.
    struct Attempt {
        std::unique_ptr<HeadlessGame> game = std::make_unique<HeadlessGame>();
        HeadlessGame::Result result;
        bool lockedInTime = false;
        bool heldAcrossTheEnd = false;
    };
    const auto play = [&first] {
        Attempt attempt;
        const HeadlessGame& game = *attempt.game;
        const auto file = game.dataFolder() / "prefs.sqlite3";
        std::atomic<bool> stop = false;
        std::atomic<bool> lockedInTime = false;
        std::atomic<bool> heldAcrossTheEnd = false;
        std::thread otherProgram([&] {
            const auto trace = game.tracePath();
            const auto waitFor = [&](const std::string& text, const int count) {
                while (!stop && TraceLinesWith(trace, text) < count) {
                    std::this_thread::yield();
                }
                return !stop;
            };
            // Two saves as the first level loads; then the lock, until the next level's save was tried.
            if (!waitFor(R"("event":"saved")", 2)) {
                return;
            }
            // Opened only now: the game makes the file.
            sqlite3* other = nullptr;
            sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
            // The game's own background copy holds the lock for a moment now and then; the other
            // program waits that out, as a database tool would.
            sqlite3_busy_timeout(other, 1000);
            if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
                // The first level's saves come before its load is told, so that line may be to come.
                lockedInTime = TraceLinesWith(trace, R"("event":"saved")") == 2 &&
                               TraceLinesWith(trace, R"("event":"level_loaded")") <= 1;
                if (waitFor(R"("event":"level_loaded")", 2) && waitFor(R"("event":"saved")", 3)) {
                    heldAcrossTheEnd = true;
                }
                sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            }
            sqlite3_close_v2(other);
        });
        attempt.result = game.Run(std::string(R"({"steps": [
            {"until": {"state": "START", "max_frames": 5}}, {"wait": 3000}, {"tap": true},
            {"stroke": {"from": "leader", "hold": )") + std::to_string(first.hintHold) + R"(, "world": )" +
                                  first.hintRoute.dump() + R"(}},
            {"until": {"state": "FINISH", "max_frames": 3000}}, {"tap": true},
            {"until": {"state": "START", "max_frames": 600}}, {"wait": 120}, {"tap": true}, {"wait": 60}]})");
        stop = true;
        otherProgram.join();
        attempt.lockedInTime = lockedInTime;
        attempt.heldAcrossTheEnd = heldAcrossTheEnd;
        return attempt;
    };
    Attempt attempt = play();
    for (int again = 0; again < 4 && !attempt.lockedInTime; ++again) {
        attempt = play();
    }
    ASSERT_TRUE(attempt.lockedInTime) << "the other program never took the lock before the level's end";
    const HeadlessGame& game = *attempt.game;
    const HeadlessGame::Result& result = attempt.result;
    const bool heldAcrossTheEnd = attempt.heldAcrossTheEnd;
    ASSERT_EQ(result.exitCode, 0) << result.errors << result.End().dump();
    ASSERT_TRUE(heldAcrossTheEnd) << "the lock was to be held from the first level into the second";

    std::vector<int> loaded;
    for (const auto& load : result.Events("level_loaded")) {
        loaded.push_back(load["index"].get<int>());
    }
    EXPECT_EQ(loaded, (std::vector<int>{0, 1})) << "no level is skipped";
    std::vector<std::string> analytics;
    for (const auto& event : result.Events("analytics")) {
        analytics.push_back(event["name"].get<std::string>() + " " + event["params"]["level"].dump());
    }
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "level_complete 1"), 1);
    EXPECT_EQ(std::count_if(analytics.begin(), analytics.end(),
                            [](const std::string& name) { return name.starts_with("level_complete"); }),
              1)
        << "only the level that was won is reported complete";
    // The frame kept the save instead of waiting for the lock, said so once, and saved it later.
    int keptWarnings = 0;
    for (const auto& line : result.Events("log")) {
        keptWarnings += line["text"].get<std::string>().find("locked by another program") != std::string::npos;
    }
    EXPECT_EQ(keptWarnings, 1);
    EXPECT_EQ(game.SavedProgress(), R"({"level":1,"levelCounter":1,"coins":)" +
                                        std::to_string(result.End()["coins"].get<int>()) + "}");
}

TEST(StoreFaults, ASecondGameOnTheSameDataFolderStopsWithOneLineAndTouchesNothing) {
    const HeadlessGame game;
    game.SaveProgress(kLevelThree);
    {
        const engine::DataFolderLock firstGame(game.dataFolder());
        const auto second = game.Run(kUntilStart);
        EXPECT_EQ(second.exitCode, 2);
        const auto messages = GameMessages(second.errors);
        ASSERT_EQ(messages.size(), 1u) << second.errors;
        EXPECT_EQ(messages[0], fmt::format("convoy: another game is using the data folder '{}'; close it first",
                                           game.dataFolder().string()));
        EXPECT_TRUE(second.Events("level_loaded").empty());
    }
    EXPECT_EQ(game.SavedProgress(), kLevelThree);

    // Once the first game is gone, the next one plays on from the same progress.
    const auto next = game.Run(kUntilStart);
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    const auto loads = next.Events("level_loaded");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["index"], 3);
}

TEST(StoreFaults, ADamagedPageInTheProgressFileIsMovedAsideAndTheGameStartsFresh) {
    const HeadlessGame game;
    const auto file = game.dataFolder() / "prefs.sqlite3";
    WriteProgress(file, kLevelThree);
    // The second page is the first of the table's: the header still reads as a store.
    auto damaged = TempFolder::ReadFile(file);
    // Big-endian at offset 16 of the header.
    const std::size_t pageSize = static_cast<unsigned char>(damaged[16]) << 8 | static_cast<unsigned char>(damaged[17]);
    ASSERT_GT(damaged.size(), 2 * pageSize);
    damaged.replace(pageSize, pageSize, std::string(pageSize, '\x5a'));
    TempFolder::WriteFile(file, damaged);

    const auto result = game.Run(kUntilStart);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto loads = result.Events("level_loaded");
    ASSERT_EQ(loads.size(), 1u) << result.errors;
    EXPECT_EQ(loads[0]["index"], 0);
    EXPECT_EQ(game.SavedProgress(), kFresh);

    std::vector<std::filesystem::path> movedAside;
    for (const auto& entry : std::filesystem::directory_iterator(game.dataFolder())) {
        if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) {
            movedAside.push_back(entry.path());
        }
    }
    ASSERT_EQ(movedAside.size(), 1u);
    EXPECT_TRUE(TempFolder::ReadFile(movedAside[0]) == damaged) << "the old file is kept as it was";
    EXPECT_NE(result.errors.find(movedAside[0].filename().string()), std::string::npos) << result.errors;
}

// Each level won by its hint, and a tap on to the next one.
std::string WinByTheirHints(const std::vector<ShippedLevel>& levels) {
    engine::JsonDocument steps = engine::JsonDocument::array();
    for (const auto& level : levels) {
        steps.push_back({{"until", {{"state", "START"}, {"max_frames", 600}}}});
        steps.push_back({{"tap", true}});
        steps.push_back({{"stroke", {{"from", "leader"}, {"hold", level.hintHold}, {"world", level.hintRoute}}}});
        steps.push_back({{"until", {{"state", "FINISH"}, {"max_frames", 3000}}}});
        steps.push_back({{"tap", true}});
    }
    steps.push_back({{"until", {{"state", "START"}, {"max_frames", 600}}}});
    return engine::JsonDocument{{"steps", steps}}.dump();
}

TEST(StoreFaults, RandomBytesOverTheLogLoseNoLevelAlreadyEnded) {
    const auto levels = ShippedLevels();
    ASSERT_GE(levels.size(), 2u);
    const HeadlessGame game;
    const auto played = game.Run(WinByTheirHints({levels[0], levels[1]}));
    ASSERT_EQ(played.exitCode, 0) << played.errors << "ended " << played.End().dump();
    ASSERT_EQ(played.Events("level_loaded").size(), 3u) << "two levels won and the third one built";

    std::string noise(64 * 1024, '\0');
    unsigned state = 12345;
    for (auto& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    TempFolder::WriteFile(game.dataFolder() / "prefs.sqlite3-wal", noise);

    const auto next = game.Run(kUntilStart);
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    const auto loads = next.Events("level_loaded");
    ASSERT_EQ(loads.size(), 1u) << next.errors;
    EXPECT_GE(loads[0]["index"].get<int>(), 2) << "the third level was reached before the log was damaged";
}

TEST(StoreFaults, AProgressFileThatCannotBeWrittenStopsTheStartWithOneLine) {
    // Root writes any file whatever its mode, so the game runs as a user without special rights.
    GameProcess game;
    if (!game.Unset("CONVOY_ATTRIBUTION_KEY").RunAsPlayer()) {
        GTEST_SKIP() << "running as root without setpriv to drop root rights";
    }
    const TempFolder data;
    const auto file = data / "prefs.sqlite3";
    WriteProgress(file, kLevelThree);
    const auto before = TempFolder::ReadFile(file);
    std::filesystem::permissions(file, std::filesystem::perms(0444));
    // Everything else in the folder is the game's to write.
    std::filesystem::permissions(data.path(), std::filesystem::perms::all);

    const GameProcess::Result run = game.Run(
        {"--headless", "--frames", "3", "--data-dir", data.path().string(), "--content", CONVOY_SOURCE_CONTENT_DIR});

    EXPECT_EQ(run.exitCode, 2);
    const auto messages = GameMessages(run.err);
    ASSERT_EQ(messages.size(), 1u) << run.err;
    EXPECT_EQ(messages[0],
              fmt::format("convoy: Preference file '{}' cannot be written: attempt to write a readonly database",
                          file.string()));
    EXPECT_TRUE(TempFolder::ReadFile(file) == before) << "the progress is left as it was";
}

}  // namespace
}  // namespace Pellworth::test
