// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/ReactiveEvent.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "game/LevelPm.hpp"
#include "model/CnavasTextObject.hpp"
#include "model/GameState.hpp"
#include "model/GarageRecord.hpp"
#include "model/IContent.hpp"
#include "ui/CoinsCounterView.hpp"
#include "ui/GameInfoView.hpp"
#include "ui/TutorView.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace Pellworth {

class PlayerSettingsStore;

// Wires the user interface of the main scene to the shared game values: the floating labels, the
// heads-up display, the coin counter and, last, the first-level hint and the route hint.
class UIEntity final : public Tamber::Framework::BaseDisposable {
public:
    using Trigger = std::shared_ptr<Tamber::Reactive::ReactiveTrigger>;

    struct ctx {
        std::shared_ptr<IContent> contentLoader;
        std::shared_ptr<engine::ReactiveProperty<GameState>> gameState;
        engine::Ref<GameInfoView> gameInfoView;
        std::shared_ptr<engine::ReactiveProperty<int>> _levelIndex;
        std::shared_ptr<engine::ReactiveProperty<int>> levelCounter;
        Trigger _destroy;
        Trigger Finish;
        Trigger GameOver;
        engine::Ref<CoinsCounterView> coinsCounterView;
        std::shared_ptr<engine::ReactiveProperty<int>> shopCurrencyAmount;
        engine::Ref<engine::Transform> canvas;
        std::shared_ptr<Tamber::Reactive::ReactiveEvent<CnavasTextObject>> showCanvasText;
        engine::Ref<TutorView> tutor;
        Trigger onClick;
        // The presenter of the level being played, or none between levels; read, never changed.
        std::function<const LevelPm*()> level;
        // For the settings screen: the player's settings, and the reset of all progress.
        std::shared_ptr<PlayerSettingsStore> playerSettings;
        std::function<void()> resetProgress;
        // The map of levels: the trigger that starts the level at `_levelIndex`, and the furthest
        // level reached.
        Trigger Start;
        std::shared_ptr<engine::ReactiveProperty<int>> furthestLevel;
        // The stars of the level just won, for the win panel.
        std::function<std::optional<LevelStarsPm::Win>()> stars{};
        // The garage's record, and a press on one of its item cards.
        std::shared_ptr<engine::ReactiveProperty<GarageRecord>> garage = nullptr;
        std::function<GarageRecord::Press(int)> pressGarageItem = {};
    };

    explicit UIEntity(const ctx& context);

private:
    ctx _ctx;
};

}  // namespace Pellworth
