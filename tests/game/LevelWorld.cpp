// SPDX-License-Identifier: MIT
#include "game/LevelWorld.hpp"

#include "app/ContentLoader.hpp"

namespace Pellworth::test {

// Builds level worlds for tests from one content folder and disposes them when the rig goes.
// Worlds built by one rig share its state, coins and other reactive values, so a change made
// through one is seen by the others. The loader takes its prefabs from world, which the class
// declares before content and so is ready by then.
LevelWorld::LevelWorld(const std::filesystem::path& contentFolder)
    : world(contentFolder),
      content(std::make_shared<ContentLoader>(ContentLoader::ctx{.prefabs = world.content().prefabs})) {}

LevelWorld::~LevelWorld() {
    // Dispose is called here explicitly, in build order, while the rig's shared values still
    // exist; a test may hold its own pointer to a world past this point.
    for (const auto& built : _built) {
        built->Dispose();
    }
}

std::shared_ptr<GameLogicEntity> LevelWorld::Build(std::shared_ptr<const Level> level, std::shared_ptr<IContent> from) {
    // Without a from, the rig's own loader serves the level.
    _built.push_back(std::make_shared<GameLogicEntity>(GameLogicEntity::ctx{.contentLoader = from ? from : content,
                                                                            .gameState = gameState,
                                                                            .destroy = destroy,
                                                                            .levelIndex = levelIndex,
                                                                            .levelCounter = levelCounter,
                                                                            .playerData = nullptr,
                                                                            .shopCurrencyAmount = coins,
                                                                            .bufferCoinsAmount = nullptr,
                                                                            .showCanvasText = showCanvasText,
                                                                            .canvas = nullptr,
                                                                            .carsCount = carsCount},
                                                       std::move(level)));
    return _built.back();
}

std::shared_ptr<GameLogicEntity> LevelWorld::Build() {
    // Copies the first level into a new object, so the world does not share the one held by the
    // prefabs.
    return Build(std::make_shared<const Level>(*world.content().prefabs->levels.at(0)));
}

}  // namespace Pellworth::test
