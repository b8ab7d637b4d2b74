// SPDX-License-Identifier: MIT
#include "run/RoutePlanner.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Pellworth {
namespace {

using engine::Vector2;
using engine::Vector3;

// Checks that planned routes keep their clearance from boxes on the ground and stay inside the
// field, and that a fully blocked field gives no route. Block builds the boxes, the planner gets
// them with a start and a goal, and Touches walks the returned points to measure the result. A
// route leaves out its start, so Touches takes that separately. The box's own geometry is tested
// first, since the route checks rely on Crosses.
const RoutePlanner::ctx kField{.fieldMin = {-15.0f, -10.0f}, .fieldMax = {15.0f, 60.0f}, .clearance = 1.8f};

// Without a turn, width runs along x and depth up the field: 6 by 1 at (0, 20) covers x -3 to 3
// and z 19.5 to 20.5. At 90 degrees the two extents swap.
GroundBox Block(float x, float z, float width, float depth, float yawDegrees = 0.0f) {
    return GroundBox::Placed({0.0f, 0.5f, 0.0f}, {width, 1.0f, depth}, {x, 0.0f, z},
                             engine::Euler(0.0f, yawDegrees, 0.0f));
}

// Whether any stretch of the route from `from` comes within `margin` of the box.
bool Touches(Vector2 from, const std::vector<Vector2>& route, const GroundBox& box, float margin) {
    for (const Vector2 next : route) {
        if (box.Crosses(from, next, margin)) {
            return true;
        }
        // The next stretch starts where this one ended. The parameter is a copy, so the caller's
        // start stays as it was.
        from = next;
    }
    return false;
}

TEST(GroundBox, ATurnedBoxCoversWhereItIsTurnedTo) {
    const GroundBox across = Block(0.0f, 20.0f, 6.0f, 1.0f);
    const GroundBox turned = Block(0.0f, 20.0f, 6.0f, 1.0f, 90.0f);
    const struct {
        Vector2 point;
        bool inAcross;
        bool inTurned;
    } cases[] = {
        {{2.5f, 20.0f}, true, false},
        {{0.0f, 22.5f}, false, true},
        {{0.0f, 20.0f}, true, true},
        {{3.5f, 21.0f}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(across.Contains(c.point, 0.0f), c.inAcross);
        EXPECT_EQ(turned.Contains(c.point, 0.0f), c.inTurned);
    }
    // A segment passing one unit beside the box crosses it only with a margin of more than one.
    EXPECT_FALSE(across.Crosses({4.0f, 0.0f}, {4.0f, 40.0f}, 0.9f));
    EXPECT_TRUE(across.Crosses({4.0f, 0.0f}, {4.0f, 40.0f}, 1.1f));
    EXPECT_FALSE(across.Crosses({-10.0f, 0.0f}, {-10.0f, 15.0f}, 5.0f)) << "a segment ending short of it";
}

TEST(RoutePlanner, GoesStraightWhenNothingIsInTheWay) {
    const RoutePlanner planner(kField);
    // The block begins at x 6, well outside the clearance of 1.8 around the line.
    const auto route = planner.Plan({0.0f, -5.0f}, {0.0f, 55.0f}, {Block(8.0f, 20.0f, 4.0f, 1.0f)});
    ASSERT_TRUE(route);
    // With the start left out, a straight way is the goal alone.
    EXPECT_EQ(*route, std::vector<Vector2>{Vector2(0.0f, 55.0f)});
}

TEST(RoutePlanner, GoesRoundAWallKeepingItsClearanceAndStaysOnTheField) {
    const RoutePlanner planner(kField);
    // A wall across the middle with the way past it only on the far left.
    const std::vector<GroundBox> wall{Block(-4.0f, 25.0f, 12.0f, 1.0f), Block(6.0f, 25.0f, 18.0f, 1.0f)};
    // The pieces cover x -10 to 2 and -3 to 15. They overlap in the middle and reach the right
    // edge, which leaves a gap of 5 on the left.
    const auto route = planner.Plan({0.0f, -5.0f}, {0.0f, 55.0f}, wall);
    ASSERT_TRUE(route);
    EXPECT_GE(route->size(), 2u) << "pulled tight into a few stretches, not a straight line";
    EXPECT_LE(route->size(), 6u);
    EXPECT_EQ(route->back(), Vector2(0.0f, 55.0f));
    for (const GroundBox& piece : wall) {
        // A tight route may run exactly at the clearance, so the check allows 0.05 for rounding.
        EXPECT_FALSE(Touches({0.0f, -5.0f}, *route, piece, kField.clearance - 0.05f));
    }
    bool wentLeft = false;
    for (const Vector2 point : *route) {
        EXPECT_GE(point.x, -15.0f);
        EXPECT_LE(point.x, 15.0f);
        // Keeping 1.8 from the wall's end at x -10 means passing near -11.8; half a unit of leeway
        // puts the limit at -11.3.
        wentLeft |= point.x < -10.0f - kField.clearance + 0.5f;
    }
    EXPECT_TRUE(wentLeft) << "the only way round is on the left";
}

TEST(RoutePlanner, FindsNoWayThroughAWallAcrossTheWholeField) {
    const RoutePlanner planner(kField);
    // A width of 40 reaches x -20 to 20, past both edges of the field, so the planner must return
    // an empty result.
    EXPECT_FALSE(planner.Plan({0.0f, -5.0f}, {0.0f, 55.0f}, {Block(0.0f, 25.0f, 40.0f, 1.0f)}));
}

}  // namespace
}  // namespace Pellworth
