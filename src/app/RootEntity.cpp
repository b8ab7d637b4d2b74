// SPDX-License-Identifier: MIT
#include "app/RootEntity.hpp"

#include "app/ContentLoader.hpp"
#include "app/DataModelsPM.hpp"
#include "app/LevelMapPm.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Services.hpp"
#include "game/GameEntity.hpp"
#include "game/LevelEntity.hpp"
#include "ui/MenuScreen.hpp"
#include "ui/UIEntity.hpp"

namespace Pellworth {

using Tamber::Reactive::ReactiveEvent;
using Tamber::Reactive::ReactiveTrigger;

// Creates the shared properties, events and triggers first, then the children that talk through
// them. Each child's context gets copies of the same pointers, so a value set by one is seen by
// the others without them knowing each other. The observer scope is set up before the children are
// created, while the state is still NONE. The Create calls are not interchangeable, since later
// ones use what earlier ones leave in the members.
RootEntity::RootEntity(const ctx& context)
    : _ctx(context),
      _destroy(std::make_shared<ReactiveTrigger>()),
      Start(std::make_shared<ReactiveTrigger>()),
      GameOver(std::make_shared<ReactiveTrigger>()),
      Finish(std::make_shared<ReactiveTrigger>()),
      _gameState(std::make_shared<engine::ReactiveProperty<GameState>>(GameState::NONE)),
      _levelIndex(std::make_shared<engine::ReactiveProperty<int>>()),
      levelCounter(std::make_shared<engine::ReactiveProperty<int>>()),
      playerData(std::make_shared<engine::ReactiveProperty<std::shared_ptr<PlayerData>>>()),
      saveGame(std::make_shared<ReactiveTrigger>()),
      onClick(std::make_shared<ReactiveTrigger>()),
      shopCurrencyAmount(std::make_shared<engine::ReactiveProperty<int>>()),
      _onCustomEventRaised(std::make_shared<ReactiveEvent<std::string, AnalyticsParameters>>()),
      _onRatingSet(std::make_shared<ReactiveEvent<int>>()),
      _onRatingCancel(std::make_shared<ReactiveTrigger>()),
      showCanvasText(std::make_shared<ReactiveEvent<CnavasTextObject>>()),
      roundCounter(std::make_shared<engine::ReactiveProperty<int>>()),
      carsCount(std::make_shared<engine::ReactiveProperty<int>>()),
      _starsWon(std::make_shared<ReactiveEvent<LevelStarsPm::Win>>()),
      _garage(std::make_shared<engine::ReactiveProperty<GarageRecord>>()),
      _purchased(std::make_shared<ReactiveEvent<int, int, int>>()),
      // The shared values are never adopted: they live exactly as long as this object.
      _observerScope(_ctx.observer, *this) {
    // First, because the data models, the game and the display each copy this pointer into their
    // context when they are created; created later, it would reach them as null.
    CreateContentLoader();
    CreateDataModelsEntity();
    // After the progress is loaded, which seeds the furthest level reached.
    CreateLevelMap();
    // Before the game and the display: a win's stars are kept before anything shows the win.
    CreateLevelStars();
    // The level stars already hold a function that looks up _gameEntity; it gives 0 coins until
    // this call has set the member.
    CreateGameEntity();
    // Last: the display must count the first level start before the hint looks at the counter.
    CreateUIEntity();
}

void RootEntity::CreateContentLoader() {
    _contentLoader = AddUnsafe(std::make_shared<ContentLoader>(ContentLoader::ctx{.prefabs = _ctx.prefabs}));
}

void RootEntity::CreateDataModelsEntity() {
    // The progress reaches the rest of the game through these shared values, so the same pointers
    // must go to the game and the display below; a fresh property in one place would cut that
    // link.
    _dataModelsEntity =
        AddUnsafe(std::make_shared<DataModelsEntity>(DataModelsEntity::ctx{.content = _contentLoader,
                                                                           .playerData = playerData,
                                                                           ._levelIndex = _levelIndex,
                                                                           .levelCounter = levelCounter,
                                                                           .saveGame = saveGame,
                                                                           .shopCurrencyAmount = shopCurrencyAmount,
                                                                           .roundCounter = roundCounter,
                                                                           .garage = _garage,
                                                                           .purchased = _purchased}));
}

void RootEntity::CreateLevelMap() {
    // LevelMapPm reads the level index in its constructor, so the index must already hold the
    // loaded progress.
    _levelMap = AddUnsafe(std::make_shared<LevelMapPm>(LevelMapPm::ctx{._levelIndex = _levelIndex}));
}

}  // namespace Pellworth

namespace Pellworth {

void RootEntity::CreateLevelStars() {
    _levelStars = AddUnsafe(std::make_shared<LevelStarsPm>(LevelStarsPm::ctx{
        .gameState = _gameState,
        .levelIndex = _levelIndex,
        .shopCurrencyAmount = shopCurrencyAmount,
        // The level being played, as built: asking the content again would load its scene again.
        .coinsInLevel =
            [this] {
                // Looked up at each call, because the game entity is created after the stars and
                // levels come and go; either step may give null.
                const GameLogicEntity* world = _gameEntity ? _gameEntity->gameLogic().get() : nullptr;
                const LevelEntity* level = world ? world->levelEntity().get() : nullptr;
                // A disposed level counts as no level and gives 0; a level built with 5 coins
                // gives 5.
                return level && !level->isDisposed() ? static_cast<int>(level->pm().level().coins.size()) : 0;
            },
        .won = _starsWon}));
}

}  // namespace Pellworth

namespace Pellworth {

void RootEntity::CreateGameEntity() {
    // The two screen functions ask for the current scene when called, not now, so they see the
    // menus open at that moment. The coin counter is resolved here, once, and stays an empty Ref
    // when the scene names no counter view.
    _gameEntity = AddUnsafe(std::make_shared<GameEntity>(GameEntity::ctx{
        .contentLoader = _contentLoader,
        .levelIndex = _levelIndex,
        .levelCounter = levelCounter,
        .gameState = _gameState,
        .Start = Start,
        .GameOver = GameOver,
        .Finish = Finish,
        ._destroy = _destroy,
        .saveGame = saveGame,
        .playerData = playerData,
        .onClick = onClick,
        .shopCurrencyAmount = shopCurrencyAmount,
        .showCanvasText = showCanvasText,
        ._onCustomEventRaised = _onCustomEventRaised,
        ._onRatingSet = _onRatingSet,
        ._onRatingCancel = _onRatingCancel,
        .canvas = _ctx.canvas,
        .carsCount = carsCount,
        .observer = _ctx.observer,
        .tapsTaken = [] { return MenuScreen::AnyOpen(engine::Scene::Current()); },
        .closeTopScreen = [] { return MenuScreen::CloseTopmost(engine::Scene::Current()); },
        .coinCounter = _ctx.coinsCounterView ? _ctx.coinsCounterView->gameObject().GetComponent<engine::RectTransform>()
                                             : engine::Ref<engine::RectTransform>{}}));
}

}  // namespace Pellworth

namespace Pellworth {

void RootEntity::CreateUIEntity() {
    // The furthest level and the loader are taken now, so both must exist by this point. The
    // level, the stars and the garage press are functions instead, asked at the moment of use, so
    // the display follows a level change or a new win without being told.
    _uIEntity = AddUnsafe(std::make_shared<UIEntity>(UIEntity::ctx{
        .contentLoader = _contentLoader,
        .gameState = _gameState,
        .gameInfoView = _ctx.gameInfoView,
        ._levelIndex = _levelIndex,
        .levelCounter = levelCounter,
        ._destroy = _destroy,
        .Finish = Finish,
        .GameOver = GameOver,
        .coinsCounterView = _ctx.coinsCounterView,
        .shopCurrencyAmount = shopCurrencyAmount,
        .canvas = _ctx.canvas,
        .showCanvasText = showCanvasText,
        .tutor = _ctx.tutor,
        .onClick = onClick,
        .level = [this]() -> const LevelPm* {
            const GameLogicEntity* world = _gameEntity ? _gameEntity->gameLogic().get() : nullptr;
            // Points into the current level entity, so ask again after a level change instead of
            // keeping the result. Null before a level is built.
            return world && world->levelEntity() ? &world->levelEntity()->pm() : nullptr;
        },
        .playerSettings = _ctx.playerSettings,
        // The store forgets the progress first, so that a crash before the rebuild still starts
        // afresh; the rebuild then reads it back like a first start, and nothing held in memory
        // from before can write the old progress again.
        .resetProgress =
            [rebuild = _ctx.rebuildGame] {
                DataModelsPM::ResetProgress(*engine::Services::Current().preferences);
                // EnterPoint leaves this function empty and Root fills it in its own copy of the
                // context. A RootEntity created without a Root may have none, and then only the
                // store is reset. The lambda holds a copy of the function and does not reach into
                // this object, which the rebuild disposes.
                if (rebuild) {
                    rebuild();
                }
            },
        .Start = Start,
        .furthestLevel = _levelMap ? _levelMap->furthest() : nullptr,
        .stars = [this] { return _levelStars ? _levelStars->lastWin() : std::nullopt; },
        .garage = _garage,
        .pressGarageItem = [this](const int item) { return _dataModelsEntity->pm().PressGarageItem(item); },
    }));
}

}  // namespace Pellworth
