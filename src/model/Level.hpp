// SPDX-License-Identifier: MIT
#pragma once

#include "model/LevelContainer.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Pellworth {

// The level being played, built once from its container and never edited. The lists are new; the
// records in them are the container's own.
struct Level {
    explicit Level(const LevelContainer& container)
        : needCarCount(container.needCarCount),
          startCarCount(container.startCarCount),
          _countChangers(container.countChangers),
          _obstacles(container.obstacles),
          coins(container.coinObjects),
          homePosition(container.homePosition),
          finishPosition(container.finishPosition),
          hintRoute(container.hintRoute),
          hintHold(container.hintHold),
          lesson(container.lesson) {}

    int needCarCount;
    int startCarCount;
    std::vector<std::shared_ptr<const CountChangerObj>> _countChangers;
    std::vector<std::shared_ptr<const ObstacleObj>> _obstacles;
    std::vector<std::shared_ptr<const CoinObject>> coins;
    engine::Vector3 homePosition;
    engine::Vector3 finishPosition;
    std::vector<engine::Vector2> hintRoute;
    int hintHold;
    std::string lesson;
};

}  // namespace Pellworth
