// SPDX-License-Identifier: MIT
#pragma once

#include "framework/BaseDisposable.hpp"
#include "model/IContent.hpp"
#include "model/PrefabsInfo.hpp"

#include <memory>
#include <vector>

namespace Pellworth {

// The catalogue behind IContent, with the working level list: a copy of the catalogue's levels
// that shrinks once per run and that every level index maps onto.
class ContentLoader final : public Tamber::Framework::BaseDisposable, public IContent {
public:
    // The constructor reads through `prefabs` at once, so it must not be null.
    struct ctx {
        std::shared_ptr<const PrefabsInfo> prefabs;
    };

    explicit ContentLoader(const ctx& context);

    void Dispose() override { BaseDisposable::Dispose(); }

    // Loads the level's scene additively on every call, not just the first. An index outside the
    // list wraps round: with three levels left, 7 gives 1 and -1 gives 2. An empty list throws
    // std::out_of_range.
    std::shared_ptr<const LevelContainer> GetLevelContainer(int levelIndex) override;
    int GetLevelCount() const override { return static_cast<int>(_levels.size()); }
    TemplatePtr GetCamera() const override { return _prefabs->camera; }
    TemplatePtr GetGround() const override { return _prefabs->ground; }
    TemplatePtr GetCar() const override { return _prefabs->car; }
    TemplatePtr GetFinish() const override { return _prefabs->finish; }
    TemplatePtr GetCountChnager() const override { return _prefabs->countChanger; }
    TemplatePtr GetHome() const override { return _prefabs->home; }
    TemplatePtr GetCarCounter() const override { return _prefabs->carCounter; }
    // The enum's value is the lookup key; one with no entry throws std::out_of_range.
    TemplatePtr GetObstacle(ObstacleType type) const override;
    TemplatePtr GetCloneCar() const override { return _prefabs->cloneCar; }
    TemplatePtr GetCoin() const override { return _prefabs->coin; }
    TemplatePtr GetCanvasText() const override { return _prefabs->canvasTextView; }
    int GetMaxSpawnedCars() const override { return _prefabs->maxSpawnedCars; }
    std::shared_ptr<const GarageCatalogue> GetGarage() const override { return _prefabs->garage; }
    // Not repeatable: seven levels become those first at 1, 3 and 5, and a second call would leave
    // only 3. Indexes taken earlier then mean other levels.
    void reBuildLevels() override;

private:
    // C++'s remainder keeps the sign of `i`, so a negative one has the count added. An empty list
    // returns `i` unchanged, avoiding division by zero.
    int CalcLevel(int i) const;
    void LoadScene(const LevelContainer& level) const;

    std::vector<std::shared_ptr<const LevelContainer>> _levels;
    std::shared_ptr<const PrefabsInfo> _prefabs;
};

}  // namespace Pellworth
