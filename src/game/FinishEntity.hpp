// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/GameObject.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "game/FinishPm.hpp"
#include "game/FinishView.hpp"
#include "model/GameState.hpp"
#include "model/IContent.hpp"
#include "model/LevelOutcome.hpp"

#include <memory>
#include <optional>

namespace Pellworth {

// The level's finish: builds it where the level puts it and owns it for the level.
class FinishEntity final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
        IContent::TemplatePtr view;
        engine::Vector3 position{0.0f};
        int needCarCount = 0;
        std::shared_ptr<engine::ReactiveProperty<int>> carsCount;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> carAtFinish;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> crash;
        std::shared_ptr<engine::ReactiveProperty<LevelOutcome>> outcome;
        // What an obstacle is making a car crash into, while it does.
        std::shared_ptr<engine::ReactiveProperty<std::optional<ObstacleType>>> hitting;
    };

    explicit FinishEntity(const ctx& context);

protected:
    void OnDispose() override;

private:
    ctx _ctx;
    engine::Ref<FinishView> _view;
    std::shared_ptr<FinishPm> _pm;
    // The object that carries _view, kept so that OnDispose can destroy it.
    engine::Ref<engine::GameObject> _object;
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> atFinish;
    // Fired by the view before it crashes a car, so the presenter already knows the count was
    // wrong when the crash arrives.
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> refused;
};

}  // namespace Pellworth
