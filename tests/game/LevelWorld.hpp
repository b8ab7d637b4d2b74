// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/ReactiveProperty.hpp"
#include "framework/ReactiveEvent.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "game/GameLogicEntity.hpp"
#include "game/GameTestScene.hpp"
#include "model/CnavasTextObject.hpp"
#include "model/GameState.hpp"
#include "model/IContent.hpp"
#include "model/Level.hpp"

#include <filesystem>
#include <memory>
#include <vector>

namespace Pellworth::test {

// A level's world (camera, ground, level) built as the game builds it, over a loaded content
// folder, with the shared values the game hands it. Every world built is disposed with the rig.
class LevelWorld {
public:
    explicit LevelWorld(const std::filesystem::path& contentFolder = CONVOY_SOURCE_CONTENT_DIR);
    virtual ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    // The world of `level` from the rig's content, or from `from` (content with other limits).
    std::shared_ptr<GameLogicEntity> Build(std::shared_ptr<const Level> level,
                                           std::shared_ptr<IContent> from = nullptr);
    // The world of the content's first level.
    std::shared_ptr<GameLogicEntity> Build();

    GameTestScene world;
    std::shared_ptr<IContent> content;
    std::shared_ptr<engine::ReactiveProperty<GameState>> gameState =
        std::make_shared<engine::ReactiveProperty<GameState>>(GameState::NONE);
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> destroy = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    std::shared_ptr<engine::ReactiveProperty<int>> levelIndex = std::make_shared<engine::ReactiveProperty<int>>();
    std::shared_ptr<engine::ReactiveProperty<int>> levelCounter = std::make_shared<engine::ReactiveProperty<int>>();
    std::shared_ptr<engine::ReactiveProperty<int>> coins = std::make_shared<engine::ReactiveProperty<int>>();
    std::shared_ptr<Tamber::Reactive::ReactiveEvent<CnavasTextObject>> showCanvasText =
        std::make_shared<Tamber::Reactive::ReactiveEvent<CnavasTextObject>>();
    std::shared_ptr<engine::ReactiveProperty<int>> carsCount = std::make_shared<engine::ReactiveProperty<int>>();

private:
    std::vector<std::shared_ptr<GameLogicEntity>> _built;
};

}  // namespace Pellworth::test
