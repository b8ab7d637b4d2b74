#include "run/CandidatePlayer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace Pellworth {
namespace {

TEST(CandidatePlayer, ATraceGivesTheWinTheCoinsTakenAndTheGatesThatCounted) {
    const SolverPlay play = CandidatePlayer::ReadTrace(
        R"({"frame":1,"event":"coins","value":0})"
        "\n"
        R"({"frame":90,"event":"gate","index":0,"type":"plus","value":1,"count":2})"
        "\n"
        R"({"frame":95,"event":"coins","value":10})"
        "\nnot a line of JSON\n"
        R"({"frame":130,"event":"gate","index":1,"type":"multiply","value":2,"count":4})"
        "\n"
        R"({"frame":200,"event":"end","state":"FINISH","levelIndex":0,"carsCount":4,"coins":10})"
        "\n");
    EXPECT_TRUE(play.won);
    EXPECT_EQ(play.coins, 1);
    EXPECT_EQ(play.gatesCounted, (std::vector<std::size_t>{0, 1}));
    EXPECT_FALSE(CandidatePlayer::ReadTrace(R"({"frame":9,"event":"end","state":"GAMEOVER"})").won);
}

}  // namespace
}  // namespace Pellworth
