// SPDX-License-Identifier: MIT
#include "support/MainScene.hpp"

#include "app/ContentFolder.hpp"
#include "run/GameComponents.hpp"

#include <stdexcept>

namespace Pellworth::test {

// Sets up the game's main scene inside the test process and finds the objects a test needs in it.
// Construction registers the components and installs the recording store. Boot then loads the
// content, hands over the build list, loads scene 0 and runs one tick, in that order, and the
// lookups read the root objects as they are when called.
MainScene::MainScene(std::filesystem::path contentFolder) : _contentFolder(std::move(contentFolder)) {
    RegisterGameComponents(_scene.componentRegistry());
    _scene.services().preferences = _store;
}

void MainScene::Boot(std::shared_ptr<IRootObserver> observer) {
    _content = ContentFolder::Load(_contentFolder, _scene);
    _scene.sceneManager().SetBuildList(_content.scenes);
    _scene.sceneManager().LoadScene(0);
    if (observer) {
        // The EnterPoint exists once the scene is loaded but starts in the tick below, so an
        // observer set after that would miss the start.
        enterPoint().SetRootObserver(std::move(observer));
    }
    _scene.Tick();
}

std::vector<EnterPoint*> MainScene::EnterPoints() const {
    std::vector<EnterPoint*> found;
    // Looks at the root objects themselves, not at their children, so an EnterPoint further down
    // is not found.
    for (engine::GameObject* object : _scene.rootObjects()) {
        if (EnterPoint* enterPoint = object->GetComponent<EnterPoint>()) {
            found.push_back(enterPoint);
        }
    }
    return found;
}

EnterPoint& MainScene::enterPoint() const {
    const auto all = EnterPoints();
    if (all.empty()) {
        throw std::logic_error("the main scene has no EnterPoint");
    }
    return *all.front();
}

Root::ctx MainScene::RootContext() const {
    Root::ctx context;
    context.prefabs = _content.prefabs;
    // The main scene's widgets, as its EnterPoint names them (the hint starts hidden).
    for (engine::GameObject* object : _scene.rootObjects()) {
        // The first root that holds the view wins, and later roots are searched only for what is
        // still unset.
        if (!context.gameInfoView) {
            context.gameInfoView = object->GetComponentInChildren<GameInfoView>(true);
        }
        if (!context.coinsCounterView) {
            context.coinsCounterView = object->GetComponentInChildren<CoinsCounterView>(true);
        }
        if (!context.tutor) {
            context.tutor = object->GetComponentInChildren<TutorView>(true);
        }
    }
    if (engine::GameObject* canvas = _scene.Find("Canvas")) {
        context.canvas = engine::Ref<engine::Transform>(&canvas->transform());
    }
    return context;
}

}  // namespace Pellworth::test
