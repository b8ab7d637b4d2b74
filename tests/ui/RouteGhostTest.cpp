// SPDX-License-Identifier: MIT
#include "ui/RouteGhost.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Pellworth {
namespace {

using engine::Vector2;
using engine::Vector3;

// A route with a bend: 10 units ahead of the car, then 10 to the right.
RouteGhost Bend() { return RouteGhost(Vector3(0.0f, 0.07f, 0.0f), {{0.0f, 2.0f}, {0.0f, 10.0f}, {10.0f, 10.0f}}); }

float Along(const RouteGhost::Pose& pose) {
    float along = 0.0f;
    for (std::size_t i = 1; i < pose.points.size(); ++i) {
        along += glm::distance(pose.points[i - 1], pose.points[i]);
    }
    return along;
}

TEST(RouteGhost, StartsAtTheCarOnTheGroundAndFollowsTheHintRoute) {
    const RouteGhost ghost = Bend();
    ASSERT_FALSE(ghost.empty());
    const std::vector<Vector3> expected{{0, 0, 0}, {0, 0, 2}, {0, 0, 10}, {10, 0, 10}};
    EXPECT_EQ(ghost.route(), expected);
    EXPECT_FLOAT_EQ(ghost.length(), 20.0f);
    // A hint that starts on the car is not led in from the car again.
    const RouteGhost onTheCar(Vector3(0.0f), {{0.2f, 0.0f}, {0.0f, 8.0f}});
    EXPECT_EQ(onTheCar.route().size(), 2u);
    EXPECT_TRUE(RouteGhost(Vector3(0.0f), {}).empty());
    EXPECT_FALSE(RouteGhost(Vector3(0.0f), {}).Looping(0.5f).shown);
}

TEST(RouteGhost, ItsTipGrowsAlongTheRouteToItsEndThenHoldsAndFades) {
    const RouteGhost ghost = Bend();
    const float grow = ghost.growSeconds();
    float last = -1.0f;
    for (int step = 0; step <= 20; ++step) {
        const float t = grow * static_cast<float>(step) / 20.0f;
        SCOPED_TRACE(t);
        const RouteGhost::Pose pose = ghost.Looping(t);
        ASSERT_TRUE(pose.shown);
        EXPECT_FLOAT_EQ(pose.alpha, 1.0f);
        // The grown stretch ends at the tip, starts at the car and only ever gets longer.
        ASSERT_FALSE(pose.points.empty());
        EXPECT_EQ(pose.points.front(), Vector3(0.0f));
        EXPECT_LT(glm::distance(pose.points.back(), pose.tip), 1e-4f);
        const float along = Along(pose);
        EXPECT_GE(along, last);
        last = along;
        // The tip stays on the route: on the straight (x = 0) or on the turn (z = 10).
        EXPECT_TRUE(std::abs(pose.tip.x) < 1e-4f || std::abs(pose.tip.z - 10.0f) < 1e-4f);
    }
    EXPECT_NEAR(last, ghost.length(), 1e-3f);
    EXPECT_LT(Along(ghost.Looping(grow * 0.5f)), ghost.length());

    const RouteGhost::Pose holding = ghost.Looping(grow + RouteGhost::kHoldSeconds * 0.5f);
    EXPECT_TRUE(holding.shown);
    EXPECT_FLOAT_EQ(holding.alpha, 1.0f);
    EXPECT_EQ(holding.tip, Vector3(10.0f, 0.0f, 10.0f));
    const float fadeStart = grow + RouteGhost::kHoldSeconds;
    const float early = ghost.Looping(fadeStart + RouteGhost::kFadeSeconds * 0.25f).alpha;
    const float late = ghost.Looping(fadeStart + RouteGhost::kFadeSeconds * 0.9f).alpha;
    EXPECT_LT(early, 1.0f);
    EXPECT_LT(late, early);
    EXPECT_GT(late, 0.0f);
}

TEST(RouteGhost, LoopsAfterAPauseButASingleRunEnds) {
    const RouteGhost ghost = Bend();
    const float pause = ghost.runSeconds() + RouteGhost::kPauseSeconds * 0.5f;
    EXPECT_FALSE(ghost.Looping(pause).shown);
    const float t = ghost.growSeconds() * 0.3f;
    const RouteGhost::Pose first = ghost.Looping(t);
    const RouteGhost::Pose third = ghost.Looping(t + 2.0f * ghost.cycleSeconds());
    EXPECT_TRUE(third.shown);
    EXPECT_LT(glm::distance(first.tip, third.tip), 1e-3f);

    EXPECT_TRUE(ghost.Once(t).shown);
    EXPECT_FALSE(ghost.Once(ghost.runSeconds()).shown);
    EXPECT_FALSE(ghost.Once(t + ghost.cycleSeconds()).shown);
}

}  // namespace
}  // namespace Pellworth
