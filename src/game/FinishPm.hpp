#pragma once

#include "app/GameState.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/ReactiveTrigger.hpp"

#include <memory>

namespace Pellworth {

// The finish's presenter: passes every admitted car on to the level with a success pulse, and
// loses the level when the leader crashes anywhere on the track.
class FinishPm final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> atFinish;
        int needCarCount = 0;
        std::shared_ptr<engine::ReactiveProperty<int>> carsCount;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> carAtFinish;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> crash;
    };

    explicit FinishPm(const ctx& context);

private:
    void CheckCarsAtFinish();

    ctx _ctx;
};

}  // namespace Pellworth
