/*
 * Checks the solver's candidate routes and its report on a small hand-made level, without playing
 * a game. Candidates are judged by geometry: ClosestPass walks a route from the home and gives its
 * smallest distance to a point, so near zero means driven through and a large value means avoided.
 * Routes are Vector2 on the ground, whose y is the world's z. Gates are named by their index in
 * countChangers, and the report turns those indices into text.
 */
#include "run/LevelSolver.hpp"

#include "app/ContentFolder.hpp"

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
    // Gate 0 is the plus at x -5, z 15 and gate 1 the multiply at x 5, z 30; the gate lists in the
    // tests below rely on this order.
    container.countChangers = {Gate(-5.0f, 15.0f, ChangeType::plus, 1), Gate(5.0f, 30.0f, ChangeType::multiply, 2)};
    auto wall = std::make_shared<ObstacleObj>();
    wall->position = {0.0f, 0.0f, 40.0f};
    container.obstacles = {wall};
    return container;
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 d = b - a;
    // Projects p on the line and clamps to the stretch. For p (0, 40) between (0, -5) and (0, 50),
    // t is 45 * 55 / 3025, about 0.82, and the distance is 0. The ends must differ, or this
    // divides by zero.
    const float t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0f, 1.0f);
    const Vector2 closest = a + d * t;
    return std::hypot(p.x - closest.x, p.y - closest.y);
}

// The closest the route from the home comes to a point.
float ClosestPass(const Level& level, const std::vector<Vector2>& route, Vector2 point) {
    float closest = 1e9f;
    // The route leaves out its starting point, so the first stretch is measured from the home.
    Vector2 last{level.homePosition.x, level.homePosition.z};
    for (const Vector2 next : route) {
        closest = std::min(closest, DistanceToSegment(point, last, next));
        last = next;
    }
    return closest;
}

TEST(LevelSolver, CandidatesTakeEveryGateChoiceInEveryOrder) {
    const LevelContainer container = TwoGatesAndAWall();
    const Level level(container);
    const auto candidates = LevelSolver::Candidates(level, SolverFootprints{});
    ASSERT_FALSE(candidates.empty());
    EXPECT_TRUE(candidates.front().gates.empty()) << "the straight line comes first";
    EXPECT_EQ(candidates.front().route.size(), 2u) << "finish, then beyond it";

    // Two gates give five choices: none, either one alone, and both in either order.
    const std::vector<std::size_t> choices[] = {{}, {0}, {1}, {0, 1}, {1, 0}};
    for (const auto& gates : choices) {
        SCOPED_TRACE(testing::Message() << gates.size() << " gates, first " << (gates.empty() ? -1 : int(gates[0])));
        // The order counts in this comparison: {0, 1} does not match {1, 0}.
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
    const LevelContainer container = TwoGatesAndAWall();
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
        // The wall's centre is at (0, 40), where the straight line passes at distance 0. Routes
        // with gates are left out because they may swing wide for a gate's sake.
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

TEST(LevelSolver, ReportNamesTheGatesOfTheRoute) {
    LevelContainer container = TwoGatesAndAWall();
    container.file = "levels/level03.json";
    LevelSolution solution;
    solution.winnable = true;
    // -5.25 and 0.1 show that coordinates are written briefly, 0.1 without the extra digits of a
    // float widened to double.
    solution.route = {{-5.0f, 13.0f}, {-5.25f, 17.5f}, {0.0f, 50.0f}, {0.1f, 55.0f}};
    solution.gates = {1, 0};
    solution.tried = 12;
    solution.winning = 3;
    const auto report = LevelSolver::Report(2, container, solution);
    EXPECT_EQ(report.dump(),
              R"({"level":2,"file":"levels/level03.json","winnable":true,"route":[[-5,13],[-5.25,17.5],[0,50],)"
              R"([0.1,55]],"gates":["multiply 2","plus 1"],"tried":12,"winning":3,"straightWins":false})");
}

}  // namespace
}  // namespace Pellworth
