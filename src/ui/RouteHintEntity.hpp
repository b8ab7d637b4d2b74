// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/rx/IReadOnlyReactiveProperty.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/BaseDisposable.hpp"
#include "game/LevelPm.hpp"
#include "model/GameState.hpp"
#include "ui/LossStreak.hpp"
#include "ui/RouteGhost.hpp"
#include "ui/RouteHintView.hpp"
#include "ui/TutorView.hpp"

#include <functional>
#include <memory>

namespace Pellworth {

// Shows a player what to draw. On the first levels the ghost of the level's hint route plays over
// and over from the moment the level is shown until the player's stroke begins, on every attempt.
// On a level lost three times in a row, "SHOW ME" plays it once on demand; the stroke after it is
// still the player's own.
class RouteHintEntity final : public Tamber::Framework::BaseDisposable {
public:
    struct Ctx {
        engine::Ref<RouteHintView> View;
        engine::Ref<TutorView> Tutor;  // lends its hand while the ghost plays
        std::shared_ptr<engine::IReadOnlyReactiveProperty<GameState>> gameState;
        std::shared_ptr<engine::IReadOnlyReactiveProperty<int>> levelIndex;
        std::function<const LevelPm*()> Level;
    };

    // The first levels a player meets, by their index in the run; a list that has wrapped around
    // is past them.
    static constexpr int kGuidedLevels = 3;

    explicit RouteHintEntity(const Ctx& context);

    const LossStreak& streak() const noexcept { return _streak; }

private:
    enum class Mode { Off, Looping, Once };

    void ReactGameState(GameState state);
    void Watch();
    void BeginAttempt(const LevelPm& level, const engine::Ref<engine::Transform>& leader);
    void EndAttempt();
    void ShowMe();
    void SetMode(Mode mode);

    Ctx _ctx;
    LossStreak _streak;
    RouteGhost _ghost;
    engine::Ref<engine::Transform> _leader;
    Mode _mode = Mode::Off;
    float _time = 0.0f;
    bool _stroked = false;
    bool _helpOffered = false;
};

}  // namespace Pellworth
