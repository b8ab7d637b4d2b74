// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/IReactiveProperty.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "model/GameState.hpp"

#include <memory>

namespace Pellworth {

// An obstacle's presenter: a failure pulse every time a car hits the obstacle. What the hit means
// is the car's own business.
class ObstaclePm final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> crash;
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
    };

    explicit ObstaclePm(const ctx& context);

private:
    ctx _ctx;
};

}  // namespace Pellworth
