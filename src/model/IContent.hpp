// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IDisposable.hpp"
#include "engine/scene/Template.hpp"
#include "model/GarageCatalogue.hpp"
#include "model/LevelContainer.hpp"
#include "model/ObstacleType.hpp"

#include <memory>

namespace Pellworth {

// The content catalogue as the game sees it: templates by kind, and the levels in playing order.
class IContent : public virtual engine::IDisposable {
public:
    using TemplatePtr = std::shared_ptr<const engine::Template>;

    // Loads the level's scene (it completes on the next frame) and returns its description.
    virtual std::shared_ptr<const LevelContainer> GetLevelContainer(int levelIndex) = 0;
    virtual int GetLevelCount() const = 0;
    virtual TemplatePtr GetCamera() const = 0;
    virtual TemplatePtr GetGround() const = 0;
    virtual TemplatePtr GetCar() const = 0;
    virtual TemplatePtr GetFinish() const = 0;
    virtual TemplatePtr GetCountChnager() const = 0;
    virtual TemplatePtr GetHome() const = 0;
    virtual TemplatePtr GetCarCounter() const = 0;
    virtual TemplatePtr GetObstacle(ObstacleType type) const = 0;
    virtual TemplatePtr GetCloneCar() const = 0;
    virtual TemplatePtr GetCoin() const = 0;
    virtual TemplatePtr GetCanvasText() const = 0;
    // How many cars a level may actually spawn.
    virtual int GetMaxSpawnedCars() const = 0;
    // The cars the garage sells.
    virtual std::shared_ptr<const GarageCatalogue> GetGarage() const { return GarageCatalogue::StartingCarOnly(); }
    // Drops levels from the rotation once the player has run past the end of the list.
    virtual void reBuildLevels() = 0;
};

}  // namespace Pellworth
