// SPDX-License-Identifier: MIT
// The stars of a won level, through the real binary: the trace tells them at the win, the store
// keeps the best at once, and a later run of the same data folder still knows it.

#include "engine/platform/PreferenceStore.hpp"
#include "model/LevelStars.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ShippedLevels.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Pellworth::test {
namespace {

// The route drawn from the leader, then on until the level is won and a second after it, while
// the win panel's stars pop in.
std::string RouteScript(const engine::JsonDocument& route, int hold = 0) {
    return std::string(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"stroke": {"from": "leader", "hold": )") +
           std::to_string(hold) + R"(, "world": )" + route.dump() + R"(}},
        {"until": {"state": "FINISH", "max_frames": 3000}}, {"wait": 90}]})";
}

std::string StoredStars(const HeadlessGame& game) {
    return engine::PreferenceStore::Open(game.dataFolder() / "prefs.sqlite3")->GetString(LevelStars::kKey);
}

TEST(LevelStarsRun, AWinWithEveryCoinIsThreeStarsAndARestartedGameKeepsThem) {
    const ShippedLevel first = ShippedLevels().front();
    ASSERT_GT(first.coins, 0);
    ASSERT_TRUE(first.coinRoute.is_array()) << first.file << " has no coin route";
    const HeadlessGame game;

    const auto won = game.Run(RouteScript(first.coinRoute));
    ASSERT_EQ(won.exitCode, 0) << won.errors;
    const auto stars = won.Events("stars");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0]["level"], 1);
    EXPECT_EQ(stars[0]["stars"], 3);
    EXPECT_EQ(stars[0]["best"], 3);
    EXPECT_EQ(won.Events("coins").size(), static_cast<std::size_t>(first.coins));
    // Told in the frame of the win, after the win's outcome.
    const auto outcome = won.Events("outcome");
    ASSERT_EQ(outcome.size(), 1u);
    EXPECT_EQ(stars[0]["frame"], outcome[0]["frame"]);
    std::size_t outcomeLine = 0;
    std::size_t starsLine = 0;
    for (std::size_t i = 0; i < won.trace.size(); ++i) {
        const std::string name = won.trace[i].value("event", "");
        outcomeLine = name == "outcome" ? i : outcomeLine;
        starsLine = name == "stars" ? i : starsLine;
    }
    EXPECT_LT(outcomeLine, starsLine);
    // Each star is heard as it pops on the panel, the pulses rising.
    std::vector<std::string> pulses;
    for (const auto& haptic : won.Events("haptic")) {
        if (haptic["frame"].get<long long>() > stars[0]["frame"].get<long long>()) {
            pulses.push_back(haptic.value("kind", ""));
        }
    }
    EXPECT_EQ(pulses, (std::vector<std::string>{"light_impact", "medium_impact", "success"}));
    EXPECT_EQ(StoredStars(game), R"({"best":{"1":3}})");

    // The same player comes back and wins level 1 again taking a single coin: one star, and the
    // best read from the store stays three.
    const auto again = game.Run(RouteScript(first.hintRoute, first.hintHold));
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    const auto replay = again.Events("stars");
    ASSERT_EQ(replay.size(), 1u);
    EXPECT_EQ(replay[0]["level"], 1);
    EXPECT_LT(replay[0]["stars"].get<int>(), 3);
    EXPECT_EQ(replay[0]["best"], 3);
    EXPECT_EQ(StoredStars(game), R"({"best":{"1":3}})");
}

TEST(LevelStarsRun, ABrokenStarsRecordIsKeptAsideAndTheGamePlaysOn) {
    const ShippedLevel first = ShippedLevels().front();
    const HeadlessGame game;
    engine::PreferenceStore::Open(game.dataFolder() / "prefs.sqlite3")->SetString(LevelStars::kKey, "{\"best\":7");
    const auto won = game.Run(RouteScript(first.coinRoute));
    ASSERT_EQ(won.exitCode, 0) << won.errors;
    bool warned = false;
    for (const auto& log : won.Events("log")) {
        warned = warned || (log.value("level", "") == "warning" &&
                            log.value("text", "").find("stars.corrupt") != std::string::npos);
    }
    EXPECT_TRUE(warned);
    const auto stars = won.Events("stars");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0]["best"], 3);
    const auto store = engine::PreferenceStore::Open(game.dataFolder() / "prefs.sqlite3");
    EXPECT_EQ(store->GetString(LevelStars::kCorruptKey), "{\"best\":7");
    EXPECT_EQ(store->GetString(LevelStars::kKey), R"({"best":{"1":3}})");
}

}  // namespace
}  // namespace Pellworth::test
