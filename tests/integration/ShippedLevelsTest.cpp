// Every shipped level can be won: the hint route each level carries, drawn from the leader and
// driven through the real binary, reaches the finish. The hint a player is shown must never lose.

#include "support/HeadlessGame.hpp"
#include "support/ShippedLevels.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Pellworth::test {
namespace {

class ShippedLevelTest : public testing::TestWithParam<ShippedLevel> {};

TEST_P(ShippedLevelTest, ItsHintRouteWins) {
    const ShippedLevel& level = GetParam();
    ASSERT_TRUE(level.hintRoute.is_array() && !level.hintRoute.empty()) << level.file << " has no hint route";

    const HeadlessGame game;
    game.SaveProgress(level.Progress());
    const auto result = game.Run(std::string(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"stroke": {"from": "leader", "world": )") +
                                 level.hintRoute.dump() + R"(}},
        {"until": {"state": "FINISH", "max_frames": 3000}}]})");
    EXPECT_EQ(result.exitCode, 0) << level.file << ": " << result.errors << "ended " << result.End().dump();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedLevelTest, testing::ValuesIn(ShippedLevels()),
                         [](const testing::TestParamInfo<ShippedLevel>& param) {
                             return "Level" + std::to_string(param.param.index + 1);
                         });

}  // namespace
}  // namespace Pellworth::test
