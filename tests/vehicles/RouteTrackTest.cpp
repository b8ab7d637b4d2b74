// SPDX-License-Identifier: MIT
#include "vehicles/RouteTrack.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

using engine::Vector3;

Sketchway::NodeList Nodes(const std::vector<Vector3>& points) {
    Sketchway::NodeList nodes;
    for (const Vector3& point : points) {
        nodes.push_back(std::make_shared<Sketchway::PathNode>(point));
    }
    return nodes;
}

TEST(RouteTrack, APlaceAlongTheRoadLiesOnItsLegsAndBehindItsStartOnTheFirstLegsLine) {
    // Up z for 10, a right angle, along x for 10, with a repeated node at the corner.
    const Sketchway::NodeList nodes = Nodes({{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {10, 0, 10}});
    RouteTrack track;
    track.Follow(nodes);
    EXPECT_FLOAT_EQ(track.length(), 20.0f);
    struct Case {
        float arc;
        Vector3 point;
        Vector3 direction;
        int nextNode;
    };
    const Case cases[] = {
        {-3.0f, {0, 0, -3}, {0, 0, 1}, 0}, {0.0f, {0, 0, 0}, {0, 0, 1}, 1},     {4.0f, {0, 0, 4}, {0, 0, 1}, 1},
        {10.0f, {0, 0, 10}, {1, 0, 0}, 3}, {12.5f, {2.5, 0, 10}, {1, 0, 0}, 3}, {25.0f, {10, 0, 10}, {1, 0, 0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("arc " + std::to_string(c.arc));
        const RouteTrack::Placement place = track.At(nodes, c.arc, {1, 0, 0});
        EXPECT_NEAR(glm::distance(place.point, c.point), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(place.direction, c.direction), 0.0f, 1e-5f);
        EXPECT_EQ(place.nextNode, c.nextNode);
        EXPECT_FLOAT_EQ(place.arc, std::min(c.arc, 20.0f));
    }
}

TEST(RouteTrack, ACarIsFoundOnTheLegToTheNodeItHeadsForOrBeforeTheStart) {
    const Sketchway::NodeList nodes = Nodes({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    RouteTrack track;
    track.Follow(nodes);
    const struct {
        Vector3 at;
        int target;
        float arc;
    } cases[] = {
        // Raised above the road and a little off it, as a driving car is.
        {{0.2f, 1.0f, 6.0f}, 1, 6.0f},
        {{4.0f, 1.0f, 10.0f}, 2, 14.0f},
        {{0.0f, 0.0f, -2.0f}, 0, -2.0f},
        // Not yet past the corner by a rounding: never before the leg it is on.
        {{0.0f, 0.0f, 9.999f}, 2, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_NEAR(track.ArcNear(nodes, c.at, c.target), c.arc, 1e-4f);
    }
}

TEST(RouteTrack, NodesAppendedLaterAreMeasuredOnTheirTurnAndAOneNodeRoadRunsTheFallbackWay) {
    Sketchway::NodeList nodes = Nodes({{0, 0, 0}});
    RouteTrack track;
    track.Follow(nodes);
    const RouteTrack::Placement alone = track.At(nodes, -4.0f, {0, 0, 2});
    EXPECT_NEAR(glm::distance(alone.point, Vector3(0, 0, -4)), 0.0f, 1e-5f);
    EXPECT_EQ(alone.nextNode, 0);

    nodes.push_back(std::make_shared<Sketchway::PathNode>(Vector3(3, 0, 4)));
    nodes.push_back(std::make_shared<Sketchway::PathNode>(Vector3(3, 0, 9)));
    track.Follow(nodes);
    EXPECT_FLOAT_EQ(track.length(), 10.0f);
    EXPECT_NEAR(glm::distance(track.At(nodes, 7.0f, {}).point, Vector3(3, 0, 6)), 0.0f, 1e-5f);
    // Behind the start the road now goes back along its first leg, not the fallback.
    EXPECT_NEAR(glm::distance(track.At(nodes, -5.0f, {0, 0, 1}).point, Vector3(-3, 0, -4)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace Pellworth::test
