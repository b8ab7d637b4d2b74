// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/scene/GameObject.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/GameState.hpp"
#include "model/IContent.hpp"
#include "model/LevelContainer.hpp"
#include "track/ObstaclePm.hpp"
#include "track/ObstacleView.hpp"

#include <memory>

namespace Pellworth {

// One obstacle of the level: builds the obstacle of its kind where its record puts it and owns it
// for the level. One that moves goes to and fro by level time, wears hazard stripes and has its
// path laid on the road.
class ObstacleEntity final : public Tamber::Framework::BaseDisposable {
public:
    // Obstacles stand on the track whatever height the level gives them.
    static constexpr float kHeight = -0.4f;

    struct ctx {
        IContent::TemplatePtr view;
        std::shared_ptr<const ObstacleObj> _obstacle;
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
        std::shared_ptr<engine::ReactiveProperty<std::optional<ObstacleType>>> hitting;
    };

    explicit ObstacleEntity(const ctx& context);

protected:
    void OnDispose() override;

private:
    ctx _ctx;
    std::shared_ptr<ObstaclePm> _pm;
    engine::Ref<ObstacleView> _view;
    engine::Ref<engine::GameObject> _object;
    engine::Ref<engine::GameObject> _path;
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> crash;
};

}  // namespace Pellworth
