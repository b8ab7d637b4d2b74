#include "run/CandidatePlayer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <system_error>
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
    EXPECT_FALSE(CandidatePlayer::ReadTrace("").won) << "a run that left no trace did not win";
}

// Were a child that never started counted as a loss, every level would be rated unwinnable.
TEST(CandidatePlayer, AGameThatCannotStartIsAnErrorNotALoss) {
    const CandidatePlayer player({.binary = "/nonexistent/convoy", .contentFolder = "content", .poolSize = 2});
    const std::vector<CandidatePlayer::Job> jobs(3, {.route = {{0.0f, 50.0f}, {0.0f, 55.0f}}, .hold = 0});
    try {
        player.PlayAll(jobs, 0);
        ADD_FAILURE() << "the plays were counted";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find("cannot start /nonexistent/convoy"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace Pellworth
