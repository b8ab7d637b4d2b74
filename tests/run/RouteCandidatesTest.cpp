// SPDX-License-Identifier: MIT
#include "run/RouteCandidates.hpp"

#include "app/ContentFolder.hpp"
#include "run/BlindRoutes.hpp"
#include "run/SolverTestLevels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Pellworth {
namespace {

using engine::Vector2;
using Levels = test::SolverTestLevels;

// Holds the routes proposed for small levels to what the solver needs: they reach the finish, stay
// within the field, and use only gate orders whose arithmetic gives the needed count. Most tests
// build a level from the shared SolverTestLevels, ask RouteCandidates for candidates, and measure
// them with ClosestPass, which takes the smallest DistanceToSegment over the stretches from the
// home. A candidate pairs a route of points with the gates it takes, given as indexes into the
// level's countChangers. The last test covers the blind set, which must come out the same for the
// same level and number.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 d = b - a;
    // The projection of p on the line, held to the segment's ends. From (0, -5) to (0, 50) the
    // point (0, 40) gives 45 / 55, about 0.82. The two ends must differ, as the squared length is
    // the divisor.
    const float t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0f, 1.0f);
    const Vector2 closest = a + d * t;
    return std::hypot(p.x - closest.x, p.y - closest.y);
}

// The closest the route from the home comes to a point.
float ClosestPass(const Level& level, const std::vector<Vector2>& route, Vector2 point) {
    // Larger than the distances on these fields, so the first stretch replaces it. An empty route
    // returns it unchanged.
    float closest = 1e9f;
    // Routes leave out the home, so the first stretch has to start there. The ground's z is the y
    // of a Vector2 throughout.
    Vector2 last{level.homePosition.x, level.homePosition.z};
    for (const Vector2 next : route) {
        closest = std::min(closest, DistanceToSegment(point, last, next));
        last = next;
    }
    return closest;
}

TEST(RouteCandidates, CandidatesTakeTheGateOrdersThatMakeTheCount) {
    const LevelContainer container = Levels::TwoGatesAndAWall();
    const Level level(container);
    const auto candidates = RouteCandidates::Of(level, SolverFootprints{});
    // An assertion that stops the test, because front() on an empty vector is undefined.
    ASSERT_FALSE(candidates.empty());
    EXPECT_TRUE(candidates.front().gates.empty()) << "the straight line comes first";
    EXPECT_EQ(candidates.front().route.size(), 2u) << "finish, then beyond it";

    // 1 +1 X2 makes 4; the other orders do not.
    const std::vector<std::size_t> choices[] = {{}, {0, 1}};
    for (const auto& gates : choices) {
        SCOPED_TRACE(testing::Message() << gates.size() << " gates, first " << (gates.empty() ? -1 : int(gates[0])));
        const auto found = std::find_if(candidates.begin(), candidates.end(),
                                        [&](const SolverCandidate& c) { return c.gates == gates; });
        // Stops here when the order is missing, since found is dereferenced below.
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

TEST(RouteCandidates, CandidatesStayOnTheFieldAndSomeStepAroundTheWall) {
    LevelContainer container = Levels::TwoGatesAndAWall();
    container.needCarCount = container.startCarCount;  // no gate is needed, so some go round the wall
    const Level level(container);
    const auto candidates = RouteCandidates::Of(level, SolverFootprints{});
    bool detoured = false;
    for (const auto& candidate : candidates) {
        for (const Vector2 point : candidate.route) {
            EXPECT_GE(point.x, ContentFolder::kFieldMinX);
            EXPECT_LE(point.x, ContentFolder::kFieldMaxX);
            EXPECT_GE(point.y, ContentFolder::kFieldMinZ);
            EXPECT_LE(point.y, ContentFolder::kFieldMaxZ);
        }
        // Only gate-free routes count, because a tour could leave the line just to reach a gate.
        // The straight line runs through the wall's centre at distance 0, so passing more than 3
        // away takes a real detour.
        detoured |= candidate.gates.empty() && ClosestPass(level, candidate.route, {0.0f, 40.0f}) > 3.0f;
    }
    EXPECT_TRUE(detoured) << "a gate-free route that goes around the wall";
    // No two candidates are the same route.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Starting after i compares each pair once and never a route with itself.
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            EXPECT_NE(candidates[i].route, candidates[j].route) << i << " and " << j;
        }
    }
}

TEST(RouteCandidates, OrdersWhoseArithmeticMissesTheFinishAreNotPlayed) {
    const struct {
        const char* what;
        LevelContainer container;
        // The orders expected, in the sequence GateOrders must return them. An inner empty list
        // means that taking no gate already makes the count; an empty outer list means that
        // nothing does.
        std::vector<std::vector<std::size_t>> orders;
    } cases[] = {
        {"1 +1 X2 makes 4, X2 +1 makes 3",
         Levels::Gates(
             1, 4,
             {Levels::Gate(-6.0f, 10.0f, ChangeType::plus, 1), Levels::Gate(6.0f, 25.0f, ChangeType::multiply, 2),
              Levels::Gate(0.0f, 35.0f, ChangeType::minus, 2)}),
         {{0, 1}}},
        {"already there: no gate, or +2 then -2 either way round",
         Levels::Gates(
             3, 3, {Levels::Gate(-6.0f, 10.0f, ChangeType::plus, 2), Levels::Gate(6.0f, 25.0f, ChangeType::minus, 2)}),
         {{}, {0, 1}, {1, 0}}},
        {"a division that rounds down: 7 /2 +1, or 7 +1 /2",
         Levels::Gates(
             7, 4, {Levels::Gate(-6.0f, 10.0f, ChangeType::devide, 2), Levels::Gate(6.0f, 25.0f, ChangeType::plus, 1)}),
         {{0, 1}, {1, 0}}},
        {"nothing makes it", Levels::Gates(1, 7, {Levels::Gate(0.0f, 20.0f, ChangeType::plus, 2)}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Level level(c.container);
        // The comparison is exact, so an extra order fails as surely as a missing one. In the
        // first case the minus gate must not appear: 1 +1 X2 -2 ends at 2, not 4. In the third, 7
        // / 2 is 3 and +1 makes 4, while 8 / 2 is 4 as well.
        EXPECT_EQ(RouteCandidates::GateOrders(level), c.orders);
        const auto candidates = RouteCandidates::Of(level, SolverFootprints{});
        ASSERT_FALSE(candidates.empty());
        EXPECT_TRUE(candidates.front().gates.empty()) << "the straight line is still played";
        // Starts at 1 because the straight line is kept even when its count is wrong. Where no
        // order works, a second candidate of whatever kind fails here.
        for (std::size_t i = 1; i < candidates.size(); ++i) {
            EXPECT_NE(std::find(c.orders.begin(), c.orders.end(), candidates[i].gates), c.orders.end());
        }
    }
}

TEST(RouteCandidates, OrdersOfFiveGatesAreSeenInEveryOrder) {
    std::vector<std::shared_ptr<const CountChangerObj>> gates;
    for (int i = 0; i < 5; ++i) {
        // Gates alternate between x -6 and 6 and climb by 7: z 5, 12, 19, 26, 33.
        gates.push_back(Levels::Gate(static_cast<float>(i % 2 == 0 ? -6 : 6), 5.0f + 7.0f * static_cast<float>(i),
                                     ChangeType::plus, 1));
    }
    // All five +1 gates make 6 from 1, in any of 120 orders.
    const Level level(Levels::Gates(1, 6, gates));
    const auto orders = RouteCandidates::GateOrders(level);
    // 5 x 4 x 3 x 2 x 1. Shorter orders do not count, as four gates only make 5.
    EXPECT_EQ(orders.size(), 120u);
    for (const auto& order : orders) {
        EXPECT_EQ(order.size(), 5u);
    }
    EXPECT_NE(std::find(orders.begin(), orders.end(), std::vector<std::size_t>{0, 3, 1, 4, 2}), orders.end());
    const auto candidates = RouteCandidates::Of(level, SolverFootprints{});
    // This order starts at the farthest gate, z 33, and goes back to the nearest, so orders that
    // run backwards up the field must become candidates too.
    EXPECT_TRUE(std::any_of(candidates.begin(), candidates.end(), [](const SolverCandidate& c) {
        return c.gates == std::vector<std::size_t>{4, 0, 2, 1, 3};
    }));
}

TEST(RouteCandidates, TheBlindSetIsFixedForALevel) {
    const LevelContainer container = Levels::TwoGatesAndAWall();
    const Level level(container);
    const auto first = RouteCandidates::Blind(level, 4, SolverFootprints{});
    const auto again = RouteCandidates::Blind(level, 4, SolverFootprints{});
    const auto other = RouteCandidates::Blind(level, 5, SolverFootprints{});
    ASSERT_EQ(first.size(), BlindRoutes::kCount);
    // Both sizes are settled before the loop indexes the two sets together.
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
    // The size of the other set is not asserted, so the loop stops at the shorter one. A single
    // differing route is enough.
    for (std::size_t i = 0; i < first.size() && i < other.size(); ++i) {
        differs |= first[i].route != other[i].route;
    }
    EXPECT_TRUE(differs) << "another level draws another set";
}

}  // namespace
}  // namespace Pellworth
