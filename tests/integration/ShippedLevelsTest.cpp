// Every shipped level can be won: a route a player could draw, driven through the real binary.

#include "support/HeadlessGame.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Pellworth::test {
namespace {

TEST(ShippedLevels, EachHasAWinningRoute) {
    const struct {
        int level;  // 1-based, as the player sees it
        const char* route;
    } cases[] = {
        {1, "[[0, 5], [0, 60]]"},
        {2, "[[-5, 10], [-5, 30], [0, 45], [0, 60]]"},
        {3, "[[0, 5], [0, 60]]"},
        {4, "[[-5, 45], [-5, 12], [0, 0], [0, -9]]"},
        {5, "[[0, 5], [0, 60]]"},
        {6, "[[0, 5], [0, 15], [-5, 22], [-5, 45], [0, 52], [0, 60]]"},
        {7, "[[6, 5], [6, 45], [0, 52], [0, 60]]"},
        {8, "[[0, 45], [0, 18], [-5, 12], [-5, 4], [0, -2], [0, -9]]"},
        {9, "[[-5, 8], [-5, 27], [0, 34], [0, 60]]"},
        {10, "[[-5, 5], [-5, 20], [0, 26], [0, 33], [5, 38], [5, 48], [0, 52], [0, 60]]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        const HeadlessGame game;
        game.SaveProgress(R"({"level":)" + std::to_string(c.level - 1) + R"(,"levelCounter":0,"coins":0})");
        const auto result = game.Run(std::string(R"({"steps": [
            {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
            {"stroke": {"from": "leader", "world": )") +
                                     c.route + R"(}},
            {"until": {"state": "FINISH", "max_frames": 3000}}]})");
        EXPECT_EQ(result.exitCode, 0) << result.errors << "ended " << result.End().dump();
    }
}

}  // namespace
}  // namespace Pellworth::test
