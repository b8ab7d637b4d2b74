#include "run/LevelSolver.hpp"

#include "app/ContentFolder.hpp"
#include "run/BlindRoutes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Pellworth {
namespace {

using engine::Vector2;

std::shared_ptr<const CountChangerObj> Gate(float x, float z, ChangeType type, int value) {
    auto gate = std::make_shared<CountChangerObj>();
    gate->position = {x, 0.0f, z};
    gate->type = type;
    gate->value = value;
    return gate;
}

// Home at the bottom, finish at the top, two gates side by side on the way and a wall on the
// straight line.
LevelContainer TwoGatesAndAWall() {
    LevelContainer container;
    container.startCarCount = 1;
    container.needCarCount = 4;
    container.homePosition = {0.0f, 0.0f, -5.0f};
    container.finishPosition = {0.0f, 0.0f, 50.0f};
    container.countChangers = {Gate(-5.0f, 15.0f, ChangeType::plus, 1), Gate(5.0f, 30.0f, ChangeType::multiply, 2)};
    auto wall = std::make_shared<ObstacleObj>();
    wall->position = {0.0f, 0.0f, 40.0f};
    container.obstacles = {wall};
    return container;
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 d = b - a;
    const float t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0f, 1.0f);
    const Vector2 closest = a + d * t;
    return std::hypot(p.x - closest.x, p.y - closest.y);
}

// The closest the route from the home comes to a point.
float ClosestPass(const Level& level, const std::vector<Vector2>& route, Vector2 point) {
    float closest = 1e9f;
    Vector2 last{level.homePosition.x, level.homePosition.z};
    for (const Vector2 next : route) {
        closest = std::min(closest, DistanceToSegment(point, last, next));
        last = next;
    }
    return closest;
}

TEST(LevelSolver, CandidatesTakeTheGateOrdersThatMakeTheCount) {
    const LevelContainer container = TwoGatesAndAWall();
    const Level level(container);
    const auto candidates = LevelSolver::Candidates(level, SolverFootprints{});
    ASSERT_FALSE(candidates.empty());
    EXPECT_TRUE(candidates.front().gates.empty()) << "the straight line comes first";
    EXPECT_EQ(candidates.front().route.size(), 2u) << "finish, then beyond it";

    // 1 +1 X2 makes 4; the other orders do not.
    const std::vector<std::size_t> choices[] = {{}, {0, 1}};
    for (const auto& gates : choices) {
        SCOPED_TRACE(testing::Message() << gates.size() << " gates, first " << (gates.empty() ? -1 : int(gates[0])));
        const auto found = std::find_if(candidates.begin(), candidates.end(),
                                        [&](const SolverCandidate& c) { return c.gates == gates; });
        ASSERT_NE(found, candidates.end());
        // The route drives through each chosen gate's centre, and on past the finish.
        for (const std::size_t gate : gates) {
            const Vector2 centre{container.countChangers[gate]->position.x, container.countChangers[gate]->position.z};
            EXPECT_LT(ClosestPass(level, found->route, centre), 0.01f);
        }
        EXPECT_LT(ClosestPass(level, found->route, {0.0f, 50.0f}), 0.01f);
        EXPECT_GT(found->route.back().y, 50.0f);
    }
}

TEST(LevelSolver, CandidatesStayOnTheFieldAndSomeStepAroundTheWall) {
    LevelContainer container = TwoGatesAndAWall();
    container.needCarCount = container.startCarCount;  // no gate is needed, so some go round the wall
    const Level level(container);
    const auto candidates = LevelSolver::Candidates(level, SolverFootprints{});
    bool detoured = false;
    for (const auto& candidate : candidates) {
        for (const Vector2 point : candidate.route) {
            EXPECT_GE(point.x, ContentFolder::kFieldMinX);
            EXPECT_LE(point.x, ContentFolder::kFieldMaxX);
            EXPECT_GE(point.y, ContentFolder::kFieldMinZ);
            EXPECT_LE(point.y, ContentFolder::kFieldMaxZ);
        }
        detoured |= candidate.gates.empty() && ClosestPass(level, candidate.route, {0.0f, 40.0f}) > 3.0f;
    }
    EXPECT_TRUE(detoured) << "a gate-free route that goes around the wall";
    // No two candidates are the same route.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            EXPECT_NE(candidates[i].route, candidates[j].route) << i << " and " << j;
        }
    }
}

TEST(LevelSolver, ReportNamesTheGatesOfTheRouteAndRatesIt) {
    LevelContainer container = TwoGatesAndAWall();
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

// Home, finish and plain gates in a row: which orders can make the finish's count.
LevelContainer Gates(int start, int need, std::vector<std::shared_ptr<const CountChangerObj>> gates) {
    LevelContainer container;
    container.startCarCount = start;
    container.needCarCount = need;
    container.homePosition = {0.0f, 0.0f, -5.0f};
    container.finishPosition = {0.0f, 0.0f, 50.0f};
    container.countChangers = std::move(gates);
    return container;
}

TEST(LevelSolver, OrdersWhoseArithmeticMissesTheFinishAreNotPlayed) {
    const struct {
        const char* what;
        LevelContainer container;
        std::vector<std::vector<std::size_t>> orders;
    } cases[] = {
        {"1 +1 X2 makes 4, X2 +1 makes 3",
         Gates(1, 4,
               {Gate(-6.0f, 10.0f, ChangeType::plus, 1), Gate(6.0f, 25.0f, ChangeType::multiply, 2),
                Gate(0.0f, 35.0f, ChangeType::minus, 2)}),
         {{0, 1}}},
        {"already there: no gate, or +2 then -2 either way round",
         Gates(3, 3, {Gate(-6.0f, 10.0f, ChangeType::plus, 2), Gate(6.0f, 25.0f, ChangeType::minus, 2)}),
         {{}, {0, 1}, {1, 0}}},
        {"a division that rounds down: 7 /2 +1, or 7 +1 /2",
         Gates(7, 4, {Gate(-6.0f, 10.0f, ChangeType::devide, 2), Gate(6.0f, 25.0f, ChangeType::plus, 1)}),
         {{0, 1}, {1, 0}}},
        {"nothing makes it", Gates(1, 7, {Gate(0.0f, 20.0f, ChangeType::plus, 2)}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Level level(c.container);
        EXPECT_EQ(LevelSolver::GateOrders(level), c.orders);
        const auto candidates = LevelSolver::Candidates(level, SolverFootprints{});
        ASSERT_FALSE(candidates.empty());
        EXPECT_TRUE(candidates.front().gates.empty()) << "the straight line is still played";
        for (std::size_t i = 1; i < candidates.size(); ++i) {
            EXPECT_NE(std::find(c.orders.begin(), c.orders.end(), candidates[i].gates), c.orders.end());
        }
    }
}

TEST(LevelSolver, OrdersOfFiveGatesAreSeenInEveryOrder) {
    std::vector<std::shared_ptr<const CountChangerObj>> gates;
    for (int i = 0; i < 5; ++i) {
        gates.push_back(
            Gate(static_cast<float>(i % 2 == 0 ? -6 : 6), 5.0f + 7.0f * static_cast<float>(i), ChangeType::plus, 1));
    }
    // All five +1 gates make 6 from 1, in any of 120 orders.
    const Level level(Gates(1, 6, gates));
    const auto orders = LevelSolver::GateOrders(level);
    EXPECT_EQ(orders.size(), 120u);
    for (const auto& order : orders) {
        EXPECT_EQ(order.size(), 5u);
    }
    EXPECT_NE(std::find(orders.begin(), orders.end(), std::vector<std::size_t>{0, 3, 1, 4, 2}), orders.end());
    const auto candidates = LevelSolver::Candidates(level, SolverFootprints{});
    EXPECT_TRUE(std::any_of(candidates.begin(), candidates.end(), [](const SolverCandidate& c) {
        return c.gates == std::vector<std::size_t>{4, 0, 2, 1, 3};
    }));
}

// Straight from the home (0, -5) to the finish: a block 4 x 1 whose near side stands 3 to the right
// of the line, and a gate 6 x 1 whose side touches it.
TEST(LevelSolver, SlackIsTheRoomTheRouteKeepsLessHalfTheCar) {
    LevelContainer container = Gates(1, 1, {Gate(-3.0f, 10.0f, ChangeType::plus, 1)});
    auto block = std::make_shared<ObstacleObj>();
    block->position = {5.0f, 0.0f, 20.0f};
    container.obstacles = {block};
    auto moving = std::make_shared<ObstacleObj>(*block);
    moving->position = {0.0f, 0.0f, 30.0f};
    moving->move = ObstacleMove{{8.0f, 0.0f, 30.0f}, 2.0f};
    const std::vector<Vector2> straight{{0.0f, 50.0f}, {0.0f, 55.0f}};
    const std::vector<Vector2> dogleg{{13.0f, 20.0f}, {0.0f, 50.0f}, {0.0f, 55.0f}};
    const struct {
        const char* what;
        std::vector<Vector2> route;
        std::vector<std::size_t> taken;
        bool withMoving;
        float slack;
    } cases[] = {
        {"the gate it does not take touches the line", straight, {}, false, 0.0f - 1.1f},
        {"taken, the gate is not in the way: the block is", straight, {0}, false, 3.0f - 1.1f},
        {"a moving obstacle is left to the timing", straight, {0}, true, 3.0f - 1.1f},
        {"a corner 2 from the field's edge", dogleg, {0}, false, 2.0f - 1.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelContainer with = container;
        if (c.withMoving) {
            with.obstacles.push_back(moving);
        }
        const Level level(with);
        EXPECT_NEAR(LevelSolver::Slack(level, SolverFootprints{}, c.route, c.taken), c.slack, 1e-4f);
    }
}

TEST(LevelSolver, AGateThatCountedFarFromTheRouteIsAPhantom) {
    const LevelContainer container = TwoGatesAndAWall();
    const Level level(container);
    const SolverPlay play =
        LevelSolver::ReadTrace(R"({"frame":1,"event":"coins","value":0})"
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
    // Through the plus gate at (-5, 15) only; the multiply gate at (5, 30) is 10 away.
    const std::vector<Vector2> route{{-5.0f, 13.0f}, {-5.0f, 17.0f}, {-5.0f, 45.0f}, {0.0f, 50.0f}, {0.0f, 55.0f}};
    EXPECT_EQ(LevelSolver::Phantoms(level, SolverFootprints{}, route, play.gatesCounted),
              (std::vector<std::size_t>{1}));
    EXPECT_TRUE(LevelSolver::Phantoms(level, SolverFootprints{}, route, {0}).empty());
    EXPECT_FALSE(LevelSolver::ReadTrace(R"({"frame":9,"event":"end","state":"GAMEOVER"})").won);
}

TEST(LevelSolver, TheBlindSetIsFixedForALevel) {
    const LevelContainer container = TwoGatesAndAWall();
    const Level level(container);
    const auto first = LevelSolver::BlindCandidates(level, 4, SolverFootprints{});
    const auto again = LevelSolver::BlindCandidates(level, 4, SolverFootprints{});
    const auto other = LevelSolver::BlindCandidates(level, 5, SolverFootprints{});
    ASSERT_EQ(first.size(), BlindRoutes::kCount);
    ASSERT_EQ(again.size(), first.size());
    bool toured = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].route, again[i].route) << i;
        EXPECT_GT(first[i].route.back().y, 50.0f) << "on past the finish";
        for (const Vector2 point : first[i].route) {
            EXPECT_GE(point.x, ContentFolder::kFieldMinX);
            EXPECT_LE(point.x, ContentFolder::kFieldMaxX);
        }
        toured |= !first[i].gates.empty();
    }
    EXPECT_TRUE(toured) << "some routes tour gates";
    bool differs = false;
    for (std::size_t i = 0; i < first.size() && i < other.size(); ++i) {
        differs |= first[i].route != other[i].route;
    }
    EXPECT_TRUE(differs) << "another level draws another set";
}

}  // namespace
}  // namespace Pellworth
