// SPDX-License-Identifier: MIT
#include "game/GameEntity.hpp"

#include "analytics/AnalyticsControllerEntity.hpp"

#include "engine/core/Math.hpp"
#include "engine/scene/Scene.hpp"

#include <string>
#include <vector>

namespace Pellworth {

// Runs the level cycle: requests arrive as triggers, StartLevel or RestartLevel picks an index,
// and PreloadLevel swaps the old world for the new one. The index, game state and triggers are
// shared with the input, the presenter, analytics and the level's world through the context, so a
// change made here reaches them without direct calls. The constructor subscribes everything first
// and loads the first level last.
GameEntity::GameEntity(const ctx& context)
    : _ctx(context),
      _onStart(_ctx.Start),
      _onGameOver(_ctx.GameOver),
      _onFinish(_ctx.Finish),
      levelLoaded(std::make_shared<Tamber::Reactive::ReactiveTrigger>()) {
    // The index may already lie past the end at startup, hence >= here and not the == of
    // StartLevel. With 10 levels, an index of 10 or 14 trims the list now, and levelCut keeps
    // StartLevel from doing it again.
    if (_ctx.levelIndex->Value() >= _ctx.contentLoader->GetLevelCount()) {
        levelCut = true;
        _ctx.contentLoader->reBuildLevels();
    }
    CreatePlayerInput();
    // Before the level requests are subscribed: analytics must report the level that ends before
    // the next one loads.
    CreateAnalytics();
    AddUnsafe(_onStart->Subscribe([this] { StartLevel(_ctx.levelIndex->Value()); }));
    AddUnsafe(_onGameOver->Subscribe([this] { RestartLevel(); }));
    // The sum saturates, so the largest int stays as it is instead of overflowing. The index is
    // only stored later, in PreloadLevel.
    AddUnsafe(_onFinish->Subscribe([this] { StartLevel(engine::SaturatingAdd(_ctx.levelIndex->Value(), 1)); }));
    _gamePm = AddUnsafe(std::make_shared<GamePm>(GamePm::ctx{._gameState = _ctx.gameState,
                                                             ._onClick = _ctx.onClick,
                                                             .GameOver = _ctx.GameOver,
                                                             .Finish = _ctx.Finish,
                                                             ._destroy = _ctx._destroy}));
    // The first load happens inside the constructor, so levelLoaded is raised before a caller can
    // reach LevelLoaded(); analytics, subscribed above, is there in time.
    StartLevel(_ctx.levelIndex->Value());
}

void GameEntity::CreatePlayerInput() {
    _gameInput = AddUnsafe(std::make_shared<GameInput>(GameInput::ctx{._onClick = _ctx.onClick,
                                                                      .gameState = _ctx.gameState,
                                                                      .tapsTaken = _ctx.tapsTaken,
                                                                      .closeTopScreen = _ctx.closeTopScreen}));
}

void GameEntity::CreateAnalytics() {
    using AdEvent = Tamber::Reactive::ReactiveEvent<Tamber::Analytics::AdType, std::string, bool>;
    // Completion and failure are tied to the requests to go on or play again, not to the change of
    // game state. At that moment levelIndex must still name the level that ended, which is why the
    // order of subscription matters.
    AddUnsafe(std::make_shared<Tamber::Analytics::AnalyticsControllerEntity>(
        Tamber::Analytics::AnalyticsControllerEntity::Ctx{.onLevelStart = levelLoaded,
                                                          .onLevelComplete = _onFinish,
                                                          .onLevelFailed = _onGameOver,
                                                          .levelIndex = _ctx.levelIndex,
                                                          .onAdAvailableCheck = std::make_shared<AdEvent>(),
                                                          .onAdStartAttempt = std::make_shared<AdEvent>(),
                                                          .onAdWatch = std::make_shared<AdEvent>(),
                                                          .onRatingSet = _ctx._onRatingSet,
                                                          .onRatingCancel = _ctx._onRatingCancel,
                                                          .onCustomEventRaised = _ctx._onCustomEventRaised}));
}

void GameEntity::StartLevel(int levelIndex) {
    // Finish raises the index by one, so the end is met exactly: with 10 levels, 9 + 1 equals the
    // count. The index is not wrapped afterwards; the loader is handed values past the count and
    // has to resolve them.
    if (!levelCut && levelIndex == _ctx.contentLoader->GetLevelCount()) {
        levelCut = true;
        _ctx.contentLoader->reBuildLevels();
    }
    PreloadLevel(levelIndex);
}

void GameEntity::RestartLevel() { PreloadLevel(_ctx.levelIndex->Value()); }

void GameEntity::PreloadLevel(int levelIndex) {
    // The old world must go before the new one is built. Both listen to the same _destroy trigger,
    // so raising it after CreateGameLogic would tear down the new world too.
    DestroyLevel(levelIndex);
    _ctx.levelIndex->SetValue(levelIndex);
    // Saved after the index is set, so that whoever answers the trigger can read the new value.
    _ctx.saveGame->Notify();
    const auto container = _ctx.contentLoader->GetLevelContainer(levelIndex);
    // The world gets its own copy of the level data, so it does not depend on the loader's
    // container staying unchanged.
    CreateGameLogic(std::make_shared<const Level>(*container));
    // Set once the world is built, so that its parts are already there to see the change to START;
    // levelLoaded and the observer follow when the state is in place.
    _ctx.gameState->SetValue(GameState::START);
    levelLoaded->Notify();
    if (_ctx.observer) {
        _ctx.observer->OnLevelLoaded(levelIndex, *container);
    }
}

void GameEntity::DestroyLevel(int /*levelIndex*/) {
    engine::SceneManager& scenes = engine::Scene::Current().sceneManager();
    // Names are copied first because unloading may change the scene list, and an index walk over
    // it could then skip entries.
    std::vector<std::string> names;
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        names.push_back(scenes.GetSceneAt(i).name);
    }
    for (const std::string& name : names) {
        if (name != "Main") {
            scenes.UnloadSceneAsync(name);
        }
    }
    // Reaches the current GameLogicEntity, which disposes its camera, ground and level. On the
    // first load there is no such world yet.
    _ctx._destroy->Notify();
}

void GameEntity::CreateGameLogic(std::shared_ptr<const Level> level) {
    _gamelogic =
        AddUnsafe(std::make_shared<GameLogicEntity>(GameLogicEntity::ctx{.contentLoader = _ctx.contentLoader,
                                                                         .gameState = _ctx.gameState,
                                                                         .destroy = _ctx._destroy,
                                                                         .levelIndex = _ctx.levelIndex,
                                                                         .levelCounter = _ctx.levelCounter,
                                                                         .playerData = nullptr,
                                                                         .shopCurrencyAmount = _ctx.shopCurrencyAmount,
                                                                         .bufferCoinsAmount = nullptr,
                                                                         .showCanvasText = _ctx.showCanvasText,
                                                                         .canvas = _ctx.canvas,
                                                                         .carsCount = _ctx.carsCount,
                                                                         .coinCounter = _ctx.coinCounter},
                                                    std::move(level)));
}

}  // namespace Pellworth
