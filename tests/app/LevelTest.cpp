#include "app/Level.hpp"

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

}  // namespace
}  // namespace Pellworth
