// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/AnalyticsParameters.hpp"
#include "engine/core/Ref.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "framework/ReactiveEvent.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "game/GameInput.hpp"
#include "game/GameLogicEntity.hpp"
#include "game/GamePm.hpp"
#include "model/CnavasTextObject.hpp"
#include "model/GameState.hpp"
#include "model/IContent.hpp"
#include "model/IRootObserver.hpp"
#include "model/PlayerData.hpp"

#include <functional>
#include <memory>
#include <string>

namespace Pellworth {

// Decides which level is played and owns its life: tears the previous level down, records and
// saves the index, loads the level and builds its world, and puts the game into START. Answers
// the requests to go on (Finish) and to play again (GameOver), and trims the level list once per
// run when the player first runs past its end.
class GameEntity final : public Tamber::Framework::BaseDisposable {
public:
    using Trigger = std::shared_ptr<Tamber::Reactive::ReactiveTrigger>;

    struct ctx {
        std::shared_ptr<IContent> contentLoader;
        std::shared_ptr<engine::IReactiveProperty<int>> levelIndex;
        std::shared_ptr<engine::ReactiveProperty<int>> levelCounter;
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
        Trigger Start;
        Trigger GameOver;
        Trigger Finish;
        Trigger _destroy;
        Trigger saveGame;
        std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<PlayerData>>> playerData;
        Trigger onClick;
        std::shared_ptr<engine::ReactiveProperty<int>> shopCurrencyAmount;
        std::shared_ptr<Tamber::Reactive::ReactiveEvent<CnavasTextObject>> showCanvasText;
        std::shared_ptr<Tamber::Reactive::ReactiveEvent<std::string, engine::AnalyticsParameters>> _onCustomEventRaised;
        std::shared_ptr<Tamber::Reactive::ReactiveEvent<int>> _onRatingSet;
        Trigger _onRatingCancel;
        engine::Ref<engine::Transform> canvas;
        std::shared_ptr<engine::ReactiveProperty<int>> carsCount;
        std::shared_ptr<IRootObserver> observer;  // none in a normal run
        // True while a screen over the level (the map, the garage) takes the taps.
        std::function<bool()> tapsTaken{};
        // Leaves the topmost of those screens; false when none is open.
        std::function<bool()> closeTopScreen{};
        // The heads-up display's coin amount, where a taken coin flies to; none: the coin just goes.
        engine::Ref<engine::RectTransform> coinCounter{};
    };

    explicit GameEntity(const ctx& context);

    // The current level's world, or none between levels; for outside watchers such as the trace.
    const std::shared_ptr<GameLogicEntity>& gameLogic() const noexcept { return _gamelogic; }

    // Raised each time a level has been loaded and set to START.
    const Trigger& LevelLoaded() const noexcept { return levelLoaded; }

private:
    void CreatePlayerInput();
    void CreateAnalytics();
    void StartLevel(int levelIndex);
    void RestartLevel();
    void PreloadLevel(int levelIndex);
    void DestroyLevel(int levelIndex);
    void CreateGameLogic(std::shared_ptr<const Level> level);

    ctx _ctx;
    std::shared_ptr<GameInput> _gameInput;
    std::shared_ptr<GamePm> _gamePm;
    std::shared_ptr<GameLogicEntity> _gamelogic;
    std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> _onStart;
    std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> _onGameOver;
    std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> _onFinish;
    Trigger levelLoaded;
    bool levelCut = false;
};

}  // namespace Pellworth
