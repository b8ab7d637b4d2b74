// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/IReactiveProperty.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/GameState.hpp"

#include <functional>
#include <memory>

namespace Pellworth {

// Turns touches into taps: every finger that is down in a frame in which the primary pointer went
// down is one tap, unless it presses a selected user-interface element. Space or Enter is one tap
// a press. Esc leaves the topmost screen over the level, or on the level pauses (the pause offers
// to quit); P pauses.
class GameInput final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> _onClick;
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
        // True while something over the level takes the taps instead; none: never.
        std::function<bool()> tapsTaken{};
        // Leaves the topmost screen over the level; false when none is open. None: no screens.
        std::function<bool()> closeTopScreen{};
    };

    explicit GameInput(const ctx& context);

private:
    void Click(bool state);
    void Keys();

    ctx _ctx;
};

}  // namespace Pellworth
