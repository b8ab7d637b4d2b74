// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/rx/IReadOnlyReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "model/GameState.hpp"

#include <memory>

namespace Pellworth {

// The car count shown over a leader car: the car binds the label its template brings, without
// knowing how the label draws.
class ICarCountLabel {
public:
    struct ctx {
        std::shared_ptr<engine::IReadOnlyReactiveProperty<GameState>> gameState;
        engine::Ref<engine::Transform> mainCar;
        std::shared_ptr<engine::ReactiveProperty<int>> carsCount;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> startMoving;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> finished;
        engine::Ref<engine::Transform> canvas;
    };

    virtual ~ICarCountLabel() = default;
    virtual void SetMain(const ctx& context) = 0;
};

}  // namespace Pellworth
