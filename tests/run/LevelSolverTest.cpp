#include "run/LevelSolver.hpp"

#include "run/SolverTestLevels.hpp"

#include <gtest/gtest.h>

namespace Pellworth {
namespace {

using Levels = test::SolverTestLevels;

TEST(LevelSolver, ReportNamesTheGatesOfTheRouteAndRatesIt) {
    LevelContainer container = Levels::TwoGatesAndAWall();
    container.file = "levels/level03.json";
    LevelSolution solution;
    solution.winnable = true;
    solution.route = {{-5.0f, 13.0f}, {-5.25f, 17.5f}, {0.0f, 50.0f}, {0.1f, 55.0f}};
    solution.gates = {1, 0};
    solution.tried = 12;
    solution.winning = 3;
    solution.slack = 1.234f;
    solution.sturdy = true;
    solution.coins = 1;
    solution.coinsTotal = 2;
    solution.coinRoute = {{1.0f, 20.0f}, {0.0f, 50.0f}};
    solution.phantom = {1};
    solution.blindTried = 48;
    solution.blindWon = 6;
    const auto report = LevelSolver::Report(2, container, solution);
    EXPECT_EQ(report.dump(),
              R"({"level":2,"file":"levels/level03.json","winnable":true,"route":[[-5,13],[-5.25,17.5],[0,50],)"
              R"([0.1,55]],"gates":["multiply 2","plus 1"],"tried":12,"winning":3,"straightWins":false,)"
              R"("slack":1.23,"sturdy":true,"coins":1,"coinsTotal":2,"coinRoute":[[1,20],[0,50]],)"
              R"("phantom":[{"index":1,"gate":"multiply 2"}],"blind":{"share":0.125,"won":6,"tried":48},)"
              R"("release":null,"hintHold":0})");
}

}  // namespace
}  // namespace Pellworth
