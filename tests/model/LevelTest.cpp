// SPDX-License-Identifier: MIT
#include "model/Level.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace Pellworth {
namespace {

TEST(Level, TakesTheContainersRecordsInOrderWithoutCopyingThem) {
    LevelContainer container;
    container.startCarCount = 2;
    container.needCarCount = 9;
    container.sceneNum = 4;
    container.homePosition = {1.0f, 0.0f, -5.0f};
    container.finishPosition = {-2.0f, 0.0f, 55.0f};
    for (int i = 0; i < 3; ++i) {
        auto gate = std::make_shared<CountChangerObj>();
        gate->value = i + 1;
        container.countChangers.push_back(gate);
    }
    for (int i = 0; i < 2; ++i) {
        container.obstacles.push_back(std::make_shared<ObstacleObj>());
    }
    for (int i = 0; i < 5; ++i) {
        auto coin = std::make_shared<CoinObject>();
        coin->position.z = static_cast<float>(10 * i);
        container.coinObjects.push_back(coin);
    }

    const Level level(container);

    EXPECT_EQ(level.startCarCount, 2);
    EXPECT_EQ(level.needCarCount, 9);
    EXPECT_EQ(level.homePosition, container.homePosition);
    EXPECT_EQ(level.finishPosition, container.finishPosition);
    // The same records, in the same order: the level reads what the author placed.
    EXPECT_EQ(level._countChangers, container.countChangers);
    EXPECT_EQ(level._obstacles, container.obstacles);
    EXPECT_EQ(level.coins, container.coinObjects);

    // The lists are the level's own: the container's lists may change without touching the level.
    container.coinObjects.clear();
    EXPECT_EQ(level.coins.size(), 5u);
}

// A moving obstacle is where level time says, so two runs of one script meet it at the same place.
TEST(Level, AMovingObstacleGoesToAndFroOncePerPeriod) {
    ObstacleObj obstacle;
    obstacle.position = {-4.0f, 0.0f, 20.0f};
    EXPECT_EQ(obstacle.PositionAt(3.7f), obstacle.position) << "a still obstacle stays put";

    obstacle.move = ObstacleMove{{4.0f, 0.0f, 20.0f}, 2.0f};
    const struct {
        float seconds;
        float x;
    } cases[] = {{0.0f, -4.0f}, {0.5f, 0.0f}, {1.0f, 4.0f}, {1.5f, 0.0f}, {2.0f, -4.0f}, {5.0f, 4.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const engine::Vector3 at = obstacle.PositionAt(c.seconds);
        EXPECT_NEAR(at.x, c.x, 1e-3f);
        EXPECT_FLOAT_EQ(at.z, 20.0f);
    }
}

}  // namespace
}  // namespace Pellworth
