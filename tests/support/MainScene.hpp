// SPDX-License-Identifier: MIT
#pragma once

#include "app/EnterPoint.hpp"
#include "app/GameContent.hpp"
#include "app/Root.hpp"
#include "engine/core/RecordingPreferenceStore.hpp"
#include "engine/scene/Scene.hpp"

#include <filesystem>
#include <memory>
#include <vector>

namespace Pellworth::test {

// A scene with the game's components and a recording preference store, into which the main scene
// of a content folder is loaded the way the game starts. Services may be replaced before Boot.
class MainScene final {
public:
    explicit MainScene(std::filesystem::path contentFolder = CONVOY_SOURCE_CONTENT_DIR);

    // Reads the content, loads the main scene and runs its first frame, in which EnterPoint starts
    // (watched from the start by the observer, when there is one).
    void Boot(std::shared_ptr<IRootObserver> observer = nullptr);

    engine::Scene& scene() { return _scene; }
    engine::Services& services() { return _scene.services(); }
    engine::RecordingPreferenceStore& store() { return *_store; }

    // Every EnterPoint of the loaded scenes, in creation order.
    std::vector<EnterPoint*> EnterPoints() const;
    EnterPoint& enterPoint() const;

    // The start-up references of the loaded main scene, as EnterPoint hands them to Root.
    Root::ctx RootContext() const;

private:
    std::filesystem::path _contentFolder;
    engine::Scene _scene;
    std::shared_ptr<engine::RecordingPreferenceStore> _store = std::make_shared<engine::RecordingPreferenceStore>();
    GameContent _content;
};

}  // namespace Pellworth::test
