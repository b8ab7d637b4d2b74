// SPDX-License-Identifier: MIT
#pragma once

#include "engine/scene/Template.hpp"
#include "model/GarageCatalogue.hpp"
#include "model/LevelContainer.hpp"

#include <memory>
#include <vector>

namespace Pellworth {

// The content catalogue: a template for every kind of game object and the levels in playing order.
struct PrefabsInfo {
    using TemplatePtr = std::shared_ptr<const engine::Template>;

    // Cars a level spawns at most; the count itself goes on beyond it. A crowd larger than this
    // would cost frames without changing the outcome.
    static constexpr int kDefaultMaxSpawnedCars = 2000;

    TemplatePtr camera;
    TemplatePtr ground;
    TemplatePtr car;
    TemplatePtr finish;
    TemplatePtr countChanger;
    TemplatePtr home;
    TemplatePtr carCounter;
    TemplatePtr cloneCar;
    TemplatePtr coin;
    std::vector<TemplatePtr> obstacles;  // one per ObstacleType, at the type's value
    TemplatePtr canvasTextView;
    std::vector<std::shared_ptr<const LevelContainer>> levels;
    int maxSpawnedCars = kDefaultMaxSpawnedCars;
    std::shared_ptr<const GarageCatalogue> garage = GarageCatalogue::StartingCarOnly();
};

}  // namespace Pellworth
