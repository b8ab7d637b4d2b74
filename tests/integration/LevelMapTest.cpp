// SPDX-License-Identifier: MIT
// The map of levels through the real game binary: a player on level 5 replays level 2 from the
// map, wins it, goes on to level 3, and the map still offers level 5.

#include "engine/core/Json.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ShippedLevels.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

std::vector<int> LoadedIndices(const HeadlessGame::Result& result) {
    std::vector<int> indices;
    for (const auto& event : result.Events("level_loaded")) {
        indices.push_back(event["index"].get<int>());
    }
    return indices;
}

TEST(LevelMap, AReplayedLevelIsWonAndTheMapStillOffersTheFurthestLevel) {
    const ShippedLevel second = ShippedLevels().at(1);
    ASSERT_TRUE(second.hintRoute.is_array());
    const HeadlessGame game;
    game.SaveProgress(R"({"level":4,"levelCounter":4,"coins":0})");
    const auto result = game.Run(std::string(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"wait": 2},
        {"click": "map"}, {"click": "mapLevel2"},
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"stroke": {"from": "leader", "hold": )") +
                                 std::to_string(second.hintHold) + R"(, "world": )" + second.hintRoute.dump() +
                                 R"(}},
        {"until": {"state": "FINISH", "max_frames": 3000}}, {"wait": 60}, {"tap": true},
        {"until": {"state": "START", "max_frames": 60}}, {"wait": 2},
        {"click": "map"}, {"click": "mapLevel5"}, {"wait": 2}
    ]})");

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    // Level 5 at start, level 2 from the map, level 3 after winning it, level 5 from the map again.
    EXPECT_EQ(LoadedIndices(result), (std::vector<int>{4, 1, 2, 4}));
    const auto saved = engine::Json::TryParse(game.SavedProgress());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["level"], 4);
}

}  // namespace
}  // namespace Pellworth::test
