// SPDX-License-Identifier: MIT
#include "game/GameTestScene.hpp"

#include "app/ContentFolder.hpp"
#include "engine/scene/SceneAsset.hpp"
#include "run/GameComponents.hpp"

#include <algorithm>

namespace Pellworth::test {

// Builds the scene and the shared values that the game tests run on. The constructor registers the
// components and sets the input source before the content is loaded, since that load works on the
// same scene, and fills the build list before LoadScene picks entry 0 from it. LoadedScenes and
// CountRoots then report what the scene holds. SharedValues makes the properties and triggers, and
// Context hands them to a GameEntity, so a test and the game act on the same objects.
GameTestScene::GameTestScene(const std::filesystem::path& contentFolder) {
    RegisterGameComponents(_scene.componentRegistry());
    _scene.input().SetSource(_fingers);
    _content = ContentFolder::Load(contentFolder, _scene);

    engine::TemplateNode keeper;
    keeper.name = "Keeper";
    std::vector<std::shared_ptr<const engine::SceneAsset>> buildList = _content.scenes;
    // Only entry 0 is replaced, so the level scenes keep their build indices. With an empty list,
    // at throws instead of writing past the end.
    buildList.at(0) = std::make_shared<const engine::SceneAsset>("Main", "scenes/Main.json",
                                                                 std::vector<engine::TemplateNode>{keeper});
    _scene.sceneManager().SetBuildList(std::move(buildList));
    _scene.sceneManager().LoadScene(0);
}

std::vector<std::string> GameTestScene::LoadedScenes() {
    const engine::SceneManager& scenes = _scene.sceneManager();
    std::vector<std::string> names;
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        names.push_back(scenes.GetSceneAt(i).name);
    }
    return names;
}

// Leaves out roots already marked for destruction, so a count taken between a teardown and the
// next Tick does not include them. With an old Ground pending and a new one built, the result is
// 1.
std::size_t GameTestScene::CountRoots(std::string_view name) const {
    const auto roots = _scene.rootObjects();
    return static_cast<std::size_t>(std::count_if(roots.begin(), roots.end(), [name](const engine::GameObject* root) {
        return root->name() == name && !root->destroyPending();
    }));
}

// Makes every property and trigger anew, so two instances share nothing. The saved level index is
// the one value the caller chooses, and the state begins at NONE.
SharedValues::SharedValues(int savedLevelIndex)
    : levelIndex(std::make_shared<engine::ReactiveProperty<int>>(savedLevelIndex)),
      levelCounter(std::make_shared<engine::ReactiveProperty<int>>()),
      gameState(std::make_shared<engine::ReactiveProperty<GameState>>(GameState::NONE)),
      Start(std::make_shared<Tamber::Reactive::ReactiveTrigger>()),
      GameOver(std::make_shared<Tamber::Reactive::ReactiveTrigger>()),
      Finish(std::make_shared<Tamber::Reactive::ReactiveTrigger>()),
      _destroy(std::make_shared<Tamber::Reactive::ReactiveTrigger>()),
      saveGame(std::make_shared<Tamber::Reactive::ReactiveTrigger>()),
      playerData(std::make_shared<engine::ReactiveProperty<std::shared_ptr<PlayerData>>>()),
      onClick(std::make_shared<Tamber::Reactive::ReactiveTrigger>()),
      shopCurrencyAmount(std::make_shared<engine::ReactiveProperty<int>>()),
      showCanvasText(std::make_shared<Tamber::Reactive::ReactiveEvent<CnavasTextObject>>()),
      _onCustomEventRaised(
          std::make_shared<Tamber::Reactive::ReactiveEvent<std::string, engine::AnalyticsParameters>>()),
      _onRatingSet(std::make_shared<Tamber::Reactive::ReactiveEvent<int>>()),
      _onRatingCancel(std::make_shared<Tamber::Reactive::ReactiveTrigger>()),
      carsCount(std::make_shared<engine::ReactiveProperty<int>>()) {}

// Copies the pointers and not the values behind them, so a SetValue or Notify by the test reaches
// the game and the other way round. The observer is shared too, which lets a test read its loads
// later.
GameEntity::ctx SharedValues::Context(std::shared_ptr<IContent> content) const {
    return GameEntity::ctx{.contentLoader = std::move(content),
                           .levelIndex = levelIndex,
                           .levelCounter = levelCounter,
                           .gameState = gameState,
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
                           .canvas = nullptr,
                           .carsCount = carsCount,
                           .observer = observer};
}

}  // namespace Pellworth::test
