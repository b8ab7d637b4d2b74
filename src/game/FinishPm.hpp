// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/IReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/GameState.hpp"
#include "model/LevelOutcome.hpp"

#include <memory>
#include <optional>

namespace Pellworth {

// The finish's presenter: passes every admitted car on to the level with a success pulse, and
// loses the level when the leader crashes anywhere on the track, telling why: a crash on the way
// (and into what), or a crash at the finish because the count was wrong.
class FinishPm final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> atFinish;
        int needCarCount = 0;
        std::shared_ptr<engine::ReactiveProperty<int>> carsCount;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> carAtFinish;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> crash;
        // Where the reason of a loss is written, before the state says GAMEOVER.
        std::shared_ptr<engine::ReactiveProperty<LevelOutcome>> outcome;
        // The finish refusing a car that came with the wrong count; a crash follows at once.
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> refused;
        // What an obstacle is making a car crash into, while it does.
        std::shared_ptr<engine::ReactiveProperty<std::optional<ObstacleType>>> hitting;
    };

    explicit FinishPm(const ctx& context);

private:
    void CheckCarsAtFinish();
    void Lose();

    ctx _ctx;
    bool _refused = false;
};

}  // namespace Pellworth
