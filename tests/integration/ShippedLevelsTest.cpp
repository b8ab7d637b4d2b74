// SPDX-License-Identifier: MIT
// Every shipped level can be won: the hint route each level carries, drawn from the leader and
// driven through the real binary, reaches the finish. The hint a player is shown must never lose,
// and a finger that follows it a unit to one side must win too. Where something moves, the moment
// of lifting the finger is a matter of timing, not of reflex. Every level that can be won with all
// its coins is won with three stars by the route the solver stored.

#include "support/HeadlessGame.hpp"
#include "support/ShippedLevels.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

// The hint moved sideways as a whole, square to the line from the home to the finish.
engine::JsonDocument Shifted(const ShippedLevel& level, double by) {
    const double dx = level.finish[0].get<double>() - level.home[0].get<double>();
    const double dz = level.finish[2].get<double>() - level.home[2].get<double>();
    const double length = std::hypot(dx, dz);
    const double acrossX = dz / length;
    const double acrossZ = -dx / length;
    engine::JsonDocument route = engine::JsonDocument::array();
    for (const auto& point : level.hintRoute) {
        route.push_back({point[0].get<double>() + acrossX * by, point[1].get<double>() + acrossZ * by});
    }
    return route;
}

// The hint drawn from the leader, the finger held still `hold` frames before it lifts.
std::string HintScript(const engine::JsonDocument& route, int hold) {
    return std::string(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"stroke": {"from": "leader", "hold": )") +
           std::to_string(hold) + R"(, "world": )" + route.dump() + R"(}},
        {"until": {"state": "FINISH", "max_frames": 3000}}]})";
}

class ShippedLevelTest : public testing::TestWithParam<ShippedLevel> {};

TEST_P(ShippedLevelTest, ItsHintRouteWinsAlsoAUnitToEitherSide) {
    const ShippedLevel& level = GetParam();
    ASSERT_TRUE(level.hintRoute.is_array() && !level.hintRoute.empty()) << level.file << " has no hint route";

    for (const double side : {0.0, -1.0, 1.0}) {
        SCOPED_TRACE(testing::Message() << "moved " << side << " to the side");
        const HeadlessGame game;
        game.SaveProgress(level.Progress());
        const auto result = game.Run(HintScript(Shifted(level, side), level.hintHold));
        EXPECT_EQ(result.exitCode, 0) << level.file << ": " << result.errors << "ended " << result.End().dump();
    }
}

class MovingLevelTest : public testing::TestWithParam<ShippedLevel> {};

std::vector<ShippedLevel> MovingLevels() {
    std::vector<ShippedLevel> levels = ShippedLevels();
    std::erase_if(levels, [](const ShippedLevel& level) { return level.movingPeriod <= 0.0; });
    return levels;
}

// Lifting the finger at any of twelve moments over one round trip of what moves: at least a third
// of them (a release window of 30 % or more) win.
TEST_P(MovingLevelTest, LeavesAWindowOfAThirdToSetOffIn) {
    const ShippedLevel& level = GetParam();
    constexpr int kMoments = 12;
    int won = 0;
    for (int k = 0; k < kMoments; ++k) {
        const int hold = static_cast<int>(std::lround(level.movingPeriod * 60.0 * k / kMoments));
        const HeadlessGame game;
        game.SaveProgress(level.Progress());
        if (game.Run(HintScript(level.hintRoute, hold)).exitCode == 0) {
            ++won;
        }
    }
    EXPECT_GE(won * 10, kMoments * 3) << level.file << ": " << won << " of " << kMoments << " moments win";
}

class ThreeStarLevelTest : public testing::TestWithParam<ShippedLevel> {};

// The levels the solver can win with every coin: those with a stored coin route, and those with no
// coin at all, where any win is worth three.
std::vector<ShippedLevel> ThreeStarLevels() {
    std::vector<ShippedLevel> levels = ShippedLevels();
    std::erase_if(levels, [](const ShippedLevel& level) { return level.coins > 0 && level.coinRoute.is_null(); });
    return levels;
}

// Three stars are there to be won: the stored route that takes every coin (the hint on a level
// without coins) wins them, as the trace's stars event says.
TEST_P(ThreeStarLevelTest, ItsCoinRouteWinsThreeStars) {
    const ShippedLevel& level = GetParam();
    const bool coinless = level.coinRoute.is_null();
    const HeadlessGame game;
    game.SaveProgress(level.Progress());
    const auto result = game.Run(HintScript(coinless ? level.hintRoute : level.coinRoute,
                                            coinless ? level.hintHold : level.coinHold));
    ASSERT_EQ(result.exitCode, 0) << level.file << ": " << result.errors << "ended " << result.End().dump();
    const auto stars = result.Events("stars");
    ASSERT_EQ(stars.size(), 1u) << level.file;
    EXPECT_EQ(stars[0]["level"], level.index + 1);
    EXPECT_EQ(stars[0]["stars"], 3) << level.file << " took " << result.Events("coins").size() << " of "
                                    << level.coins << " coins";
}

// The stored coin routes and the level table come from one solver run: every level the table
// marks as won with three stars has its route, and no other level has one.
TEST(ShippedLevelStars, TheLevelTableAndTheStoredCoinRoutesAgree) {
    std::ifstream table(std::filesystem::path(CONVOY_SOURCE_CONTENT_DIR) / ".." / "docs" / "levels.md");
    ASSERT_TRUE(table) << "docs/levels.md";
    std::vector<bool> marked;
    for (std::string line; std::getline(table, line);) {
        if (line.starts_with("| ") && line.size() > 2 && std::isdigit(static_cast<unsigned char>(line[2]))) {
            marked.push_back(line.find(", 3 stars |") != std::string::npos);
        }
    }
    const std::vector<ShippedLevel> levels = ShippedLevels();
    ASSERT_EQ(marked.size(), levels.size()) << "docs/levels.md has a row a level";
    for (const ShippedLevel& level : levels) {
        SCOPED_TRACE(level.file);
        EXPECT_EQ(marked[static_cast<std::size_t>(level.index)], level.coins == 0 || !level.coinRoute.is_null());
        if (!level.coinRoute.is_null()) {
            EXPECT_TRUE(level.coinRoute.is_array() && !level.coinRoute.empty());
            EXPECT_GT(level.coins, 0) << "a coin route on a level without coins";
        }
    }
}

std::string LevelName(const testing::TestParamInfo<ShippedLevel>& param) {
    return "Level" + std::to_string(param.param.index + 1);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedLevelTest, testing::ValuesIn(ShippedLevels()), LevelName);
INSTANTIATE_TEST_SUITE_P(Catalogue, MovingLevelTest, testing::ValuesIn(MovingLevels()), LevelName);
INSTANTIATE_TEST_SUITE_P(Catalogue, ThreeStarLevelTest, testing::ValuesIn(ThreeStarLevels()), LevelName);

}  // namespace
}  // namespace Pellworth::test
