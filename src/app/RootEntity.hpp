// SPDX-License-Identifier: MIT
#pragma once

#include "app/DataModelsEntity.hpp"
#include "app/RootObserverScope.hpp"
#include "engine/core/AnalyticsParameters.hpp"
#include "engine/core/Ref.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/ReactiveEvent.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "game/LevelStarsPm.hpp"
#include "model/CnavasTextObject.hpp"
#include "model/GameState.hpp"
#include "model/IContent.hpp"
#include "model/IRootObserver.hpp"
#include "model/PlayerData.hpp"
#include "model/PrefabsInfo.hpp"
#include "ui/CoinsCounterView.hpp"
#include "ui/GameInfoView.hpp"
#include "ui/TutorView.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace Pellworth {

// A parameter value of a custom analytics event, and an event's parameters by name.
using engine::AnalyticsParameters;
using engine::AnalyticsValue;

// Owns the game's shared state and builds, in a fixed order, the content catalogue, the progress
// store, the game and the user interface. The order is load-bearing: progress is loaded before the
// first level is built, and the first level is started before the user interface counts it.
class GameEntity;
class PlayerSettingsStore;
class LevelMapPm;
class UIEntity;

class RootEntity final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<const PrefabsInfo> prefabs;
        engine::Ref<GameInfoView> gameInfoView;
        engine::Ref<CoinsCounterView> coinsCounterView;
        engine::Ref<engine::Transform> canvas;
        engine::Ref<TutorView> tutor;
        std::shared_ptr<IRootObserver> observer;  // none in a normal run
        // The player's settings for the settings screen; none in tests that need no screen.
        std::shared_ptr<PlayerSettingsStore> playerSettings;
        // Builds the whole game again from what is saved, as at a start (the root fills it in).
        std::function<void()> rebuildGame;
    };

    template <class T>
    using Property = std::shared_ptr<engine::ReactiveProperty<T>>;
    using Trigger = std::shared_ptr<Tamber::Reactive::ReactiveTrigger>;

    explicit RootEntity(const ctx& context);

    // The shared values, for the children that later parts plug in and for tests.
    const Property<GameState>& gameState() const noexcept { return _gameState; }
    const Property<int>& levelIndex() const noexcept { return _levelIndex; }
    const Property<int>& levelCounterProperty() const noexcept { return levelCounter; }
    const Property<int>& coins() const noexcept { return shopCurrencyAmount; }
    const Property<std::shared_ptr<PlayerData>>& progress() const noexcept { return playerData; }
    const Trigger& saveRequest() const noexcept { return saveGame; }
    const std::shared_ptr<IContent>& content() const noexcept { return _contentLoader; }
    const std::shared_ptr<GameEntity>& gameEntity() const noexcept { return _gameEntity; }
    const Property<int>& carsCountProperty() const noexcept { return carsCount; }
    const Trigger& tap() const noexcept { return onClick; }
    const Property<GameState>& gameStateProperty() const noexcept { return _gameState; }
    // Each win with the stars it earned, once the best is kept; the keeper of the stars.
    const std::shared_ptr<Tamber::Reactive::ReactiveEvent<LevelStarsPm::Win>>& starsWon() const noexcept {
        return _starsWon;
    }
    const std::shared_ptr<LevelStarsPm>& levelStars() const noexcept { return _levelStars; }
    // What the garage holds, and each purchase as the item, its price and the coins left.
    const Property<GarageRecord>& garage() const noexcept { return _garage; }
    const std::shared_ptr<Tamber::Reactive::ReactiveEvent<int, int, int>>& purchased() const noexcept {
        return _purchased;
    }
    // The main scene's user-interface objects the game was started with.
    const ctx& startUpReferences() const noexcept { return _ctx; }

private:
    void CreateContentLoader();
    void CreateDataModelsEntity();
    void CreateLevelMap();
    void CreateLevelStars();
    void CreateGameEntity();
    void CreateUIEntity();

    ctx _ctx;
    std::shared_ptr<GameEntity> _gameEntity;
    std::shared_ptr<UIEntity> _uIEntity;
    std::shared_ptr<DataModelsEntity> _dataModelsEntity;
    std::shared_ptr<LevelMapPm> _levelMap;
    std::shared_ptr<IContent> _contentLoader;
    std::shared_ptr<LevelStarsPm> _levelStars;

    Trigger _destroy;
    Trigger Start;
    Trigger GameOver;
    Trigger Finish;
    Property<GameState> _gameState;
    Property<int> _levelIndex;
    Property<int> levelCounter;
    Property<std::shared_ptr<PlayerData>> playerData;
    Trigger saveGame;
    Trigger onClick;
    Property<int> shopCurrencyAmount;
    std::shared_ptr<Tamber::Reactive::ReactiveEvent<std::string, AnalyticsParameters>> _onCustomEventRaised;
    std::shared_ptr<Tamber::Reactive::ReactiveEvent<int>> _onRatingSet;
    Trigger _onRatingCancel;
    std::shared_ptr<Tamber::Reactive::ReactiveEvent<CnavasTextObject>> showCanvasText;
    Property<int> roundCounter;
    Property<int> carsCount;
    std::shared_ptr<Tamber::Reactive::ReactiveEvent<LevelStarsPm::Win>> _starsWon;
    Property<GarageRecord> _garage;
    std::shared_ptr<Tamber::Reactive::ReactiveEvent<int, int, int>> _purchased;
    // Last, so that an outside watch ends before any value above is freed.
    RootObserverScope _observerScope;
};

}  // namespace Pellworth
