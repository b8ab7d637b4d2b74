// SPDX-License-Identifier: MIT
#include "run/RouteMeasures.hpp"

#include "run/SolverTestLevels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Pellworth {
namespace {

using engine::Vector2;
using Levels = test::SolverTestLevels;

// Straight from the home (0, -5) to the finish: a block 4 x 1 whose near side stands 3 to the right
// of the line, and a gate 6 x 1 whose side touches it.
TEST(RouteMeasures, SlackIsTheRoomTheRouteKeepsLessHalfTheCar) {
    // The count is already right at 1, and the gate reaches from x -6 to 0. Its index 0 is what
    // the cases list as taken.
    LevelContainer container = Levels::Gates(1, 1, {Levels::Gate(-3.0f, 10.0f, ChangeType::plus, 1)});
    auto block = std::make_shared<ObstacleObj>();
    block->position = {5.0f, 0.0f, 20.0f};
    container.obstacles = {block};
    auto moving = std::make_shared<ObstacleObj>(*block);
    // Stands right on the straight line, so if it were counted the slack would drop below zero
    // instead of staying at 1.9.
    moving->position = {0.0f, 0.0f, 30.0f};
    moving->move = ObstacleMove{{8.0f, 0.0f, 30.0f}, 2.0f};
    const std::vector<Vector2> straight{{0.0f, 50.0f}, {0.0f, 55.0f}};
    const std::vector<Vector2> dogleg{{13.0f, 20.0f}, {0.0f, 50.0f}, {0.0f, 55.0f}};
    const struct {
        const char* what;
        std::vector<Vector2> route;
        std::vector<std::size_t> taken;
        bool withMoving;
        // The nearest gap less 1.1, half the car's width. It goes negative when the route touches
        // something: 0 - 1.1 is -1.1. On the dogleg the block is about 5 away, so the edge at 2
        // decides and leaves 0.9.
        float slack;
    } cases[] = {
        {"the gate it does not take touches the line", straight, {}, false, 0.0f - 1.1f},
        {"taken, the gate is not in the way: the block is", straight, {0}, false, 3.0f - 1.1f},
        {"a moving obstacle is left to the timing", straight, {0}, true, 3.0f - 1.1f},
        {"a corner 2 from the field's edge", dogleg, {0}, false, 2.0f - 1.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy for each case, so the moving obstacle does not stay for the cases after it.
        LevelContainer with = container;
        if (c.withMoving) {
            with.obstacles.push_back(moving);
        }
        const Level level(with);
        EXPECT_NEAR(RouteMeasures::Slack(level, SolverFootprints{}, c.route, c.taken), c.slack, 1e-4f);
    }
}

TEST(RouteMeasures, AGateThatCountedFarFromTheRouteIsAPhantom) {
    const LevelContainer container = Levels::TwoGatesAndAWall();
    const Level level(container);
    // Through the plus gate at (-5, 15) only; the multiply gate at (5, 30) is 10 away.
    const std::vector<Vector2> route{{-5.0f, 13.0f}, {-5.0f, 17.0f}, {-5.0f, 45.0f}, {0.0f, 50.0f}, {0.0f, 55.0f}};
    EXPECT_EQ(RouteMeasures::Phantoms(level, SolverFootprints{}, route, {0, 1}), (std::vector<std::size_t>{1}));
    // Gate 1 is just as far off as before, but it did not count, so there is nothing to report.
    EXPECT_TRUE(RouteMeasures::Phantoms(level, SolverFootprints{}, route, {0}).empty());
    EXPECT_EQ(RouteMeasures::Phantoms(level, SolverFootprints{}, route, {1, 0, 1}), (std::vector<std::size_t>{1}))
        << "a gate counted twice is one phantom";
}

// The sturdy check moves a route square to the way from the home (0, -5) to the finish (0, 50).
TEST(RouteMeasures, ARouteIsMeasuredFromTheHomeAndShiftedAcrossTheWay) {
    const Level level(Levels::TwoGatesAndAWall());
    const std::vector<Vector2> route{{-5.0f, 13.0f}, {-5.0f, 17.0f}, {0.0f, 50.0f}, {0.0f, 55.0f}};
    // The first stretch starts at the home, which the route does not list: 5 across and 13 - (-5)
    // = 18 up. The four stretches add up to about 61.06.
    EXPECT_NEAR(RouteMeasures::Length(level, route), std::hypot(5.0f, 18.0f) + 4.0f + std::hypot(5.0f, 33.0f) + 5.0f,
                1e-4f);
    // The way runs straight up the field, so a shift changes x alone, and a positive one goes
    // right. The finish and the point beyond it move along with the rest.
    const std::vector<Vector2> right{{-4.0f, 13.0f}, {-4.0f, 17.0f}, {1.0f, 50.0f}, {1.0f, 55.0f}};
    const std::vector<Vector2> left{{-6.0f, 13.0f}, {-6.0f, 17.0f}, {-1.0f, 50.0f}, {-1.0f, 55.0f}};
    EXPECT_EQ(RouteMeasures::Shifted(level, route, 1.0f), right);
    EXPECT_EQ(RouteMeasures::Shifted(level, route, -1.0f), left);
    // -5 + 0.004 is -4.996, which rounds back to -5.00, so the exact comparison holds.
    EXPECT_EQ(RouteMeasures::Shifted(level, route, 0.004f), route) << "kept in hundredths";
}

}  // namespace
}  // namespace Pellworth
