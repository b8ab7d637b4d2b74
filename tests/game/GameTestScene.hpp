// SPDX-License-Identifier: MIT
#pragma once

#include "app/GameContent.hpp"
#include "engine/input/ScriptInputSource.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameEntity.hpp"
#include "model/IRootObserver.hpp"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Pellworth::test {

// A headless scene with a content folder loaded into it and scripted fingers. Its main scene is
// a stand-in named "Main" holding one object, "Keeper", and no EnterPoint, so nothing starts the
// game by itself: a test builds exactly the part of the game it looks at. The level scenes are the
// real ones.
class GameTestScene final {
public:
    explicit GameTestScene(const std::filesystem::path& contentFolder = CONVOY_SOURCE_CONTENT_DIR);

    engine::Scene& scene() { return _scene; }
    const GameContent& content() const { return _content; }
    engine::ScriptInputSource& fingers() { return *_fingers; }

    // The names of the loaded scenes, in the engine's order.
    std::vector<std::string> LoadedScenes();
    // How many root objects carry this name.
    std::size_t CountRoots(std::string_view name) const;

private:
    engine::Scene _scene;
    GameContent _content;
    std::shared_ptr<engine::ScriptInputSource> _fingers = std::make_shared<engine::ScriptInputSource>();
};

// What the level lifecycle reports to an outside watcher: each loaded level's index and file.
class RecordingObserver final : public IRootObserver {
public:
    struct Load {
        int index;
        std::string file;
    };

    void OnSharedValuesCreated(RootEntity& /*root*/) override {}
    void OnLevelLoaded(int levelIndex, const LevelContainer& level) override {
        loads.push_back({levelIndex, level.file});
    }
    void OnRootGone() override {}

    std::vector<Load> loads;
};

// The shared values the root entity hands the game entity, made fresh for one test.
struct SharedValues {
    template <class T>
    using Property = std::shared_ptr<engine::ReactiveProperty<T>>;
    using Trigger = std::shared_ptr<Tamber::Reactive::ReactiveTrigger>;

    explicit SharedValues(int savedLevelIndex = 0);

    GameEntity::ctx Context(std::shared_ptr<IContent> content) const;

    Property<int> levelIndex;
    Property<int> levelCounter;
    Property<GameState> gameState;
    Trigger Start;
    Trigger GameOver;
    Trigger Finish;
    Trigger _destroy;
    Trigger saveGame;
    Property<std::shared_ptr<PlayerData>> playerData;
    Trigger onClick;
    Property<int> shopCurrencyAmount;
    std::shared_ptr<Tamber::Reactive::ReactiveEvent<CnavasTextObject>> showCanvasText;
    std::shared_ptr<Tamber::Reactive::ReactiveEvent<std::string, engine::AnalyticsParameters>> _onCustomEventRaised;
    std::shared_ptr<Tamber::Reactive::ReactiveEvent<int>> _onRatingSet;
    Trigger _onRatingCancel;
    Property<int> carsCount;
    std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
};

}  // namespace Pellworth::test
