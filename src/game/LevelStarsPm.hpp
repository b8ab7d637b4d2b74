// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/ReactiveEvent.hpp"
#include "model/GameState.hpp"
#include "model/LevelStars.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace Pellworth {

// The stars of a won level: counts the coins the convoy took in the attempt, works out the stars
// they earn against the coins the level holds, and keeps the best per level in the store the
// moment the level is won, so a crash right after the win keeps it.
class LevelStarsPm final : public Tamber::Framework::BaseDisposable {
public:
    // What one win earned.
    struct Win {
        int levelIndex = 0;  // 0-based, as the progress holds it
        int coinsTaken = 0;
        int coinsInLevel = 0;
        int stars = 0;
        int best = 0;        // the best on this level after the win
        int bestBefore = 0;  // 0 for a level never won before

        bool newBest() const noexcept { return best > bestBefore; }
        bool operator==(const Win&) const = default;
    };

    struct ctx {
        std::shared_ptr<engine::IReadOnlyReactiveProperty<GameState>> gameState;
        std::shared_ptr<engine::IReadOnlyReactiveProperty<int>> levelIndex;
        std::shared_ptr<engine::IReadOnlyReactiveProperty<int>> shopCurrencyAmount;
        // How many coins the level being played holds.
        std::function<int()> coinsInLevel;
        // Told of every win once its stars are kept.
        std::shared_ptr<Tamber::Reactive::ReactiveEvent<Win>> won;
    };

    // Built before anything that shows a win subscribes to the game's state, so the win is known
    // by the time the result panel asks for it.
    explicit LevelStarsPm(const ctx& context);

    // The win of the level being played, from its FINISH until the next level or attempt starts.
    const std::optional<Win>& lastWin() const noexcept { return _lastWin; }
    // The best stars of every level as the store holds them.
    const LevelStars& stars() const noexcept { return _stars; }

private:
    void ReactGameState(GameState state);
    void KeepWin();

    ctx _ctx;
    LevelStars _stars;
    std::optional<Win> _lastWin;
    // The coin amount when the attempt could first take a coin; nothing can be spent after it.
    int _coinsAtPlay = 0;
};

}  // namespace Pellworth
