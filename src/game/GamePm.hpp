// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/IReactiveProperty.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/GameState.hpp"

#include <memory>

namespace Pellworth {

// Turns taps into progress: a tap starts a fresh level, goes on after a win, retries after a loss.
class GamePm final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<engine::IReactiveProperty<GameState>> _gameState;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> _onClick;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> GameOver;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> Finish;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> _destroy;
    };

    explicit GamePm(const ctx& context);

private:
    void GetClick();
    void HandleClick();

    ctx _ctx;
    GameState currenGameState = GameState::NONE;
};

}  // namespace Pellworth
