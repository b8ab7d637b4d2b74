// SPDX-License-Identifier: MIT
#include "engine/scene/SceneManager.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneAsset.hpp"
#include "engine/scene/TemplateBuilder.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {

void SceneManager::SetBuildList(std::vector<std::shared_ptr<const SceneAsset>> scenes) {
    _buildList = std::move(scenes);
}

const LoadedScene& SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) {
        throw std::out_of_range("No loaded scene at position " + std::to_string(index) + ".");
    }
    return _loaded[static_cast<std::size_t>(index)];
}

const LoadedScene* SceneManager::GetSceneByName(std::string_view name) const {
    const auto found =
        std::find_if(_loaded.begin(), _loaded.end(), [name](const LoadedScene& s) { return s.name == name; });
    return found == _loaded.end() ? nullptr : &*found;
}

void SceneManager::LoadScene(int buildIndex) { LoadNow(buildIndex); }

void SceneManager::LoadSceneAdditive(int buildIndex) {
    BuildEntry(buildIndex);  // refuse a bad index now, where the caller can see it
    _requests.emplace_back(LoadRequest{buildIndex});
}

void SceneManager::UnloadSceneAsync(std::string_view name) { _requests.emplace_back(UnloadRequest{std::string(name)}); }

int SceneManager::handleForNewObjects() const noexcept { return _loadingHandle != 0 ? _loadingHandle : _activeHandle; }

void SceneManager::ApplyPendingRequests() {
    // In the order they were made: unloading a level and loading it again in one frame replaces it.
    auto requests = std::move(_requests);
    _requests.clear();
    for (const auto& request : requests) {
        if (const auto* load = std::get_if<LoadRequest>(&request)) {
            LoadNow(load->buildIndex);
        } else {
            UnloadNow(std::get<UnloadRequest>(request).name);
        }
    }
}

const SceneAsset& SceneManager::BuildEntry(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        throw std::out_of_range("No scene with build index " + std::to_string(buildIndex) + " (the build list has " +
                                std::to_string(_buildList.size()) + ").");
    }
    return *_buildList[static_cast<std::size_t>(buildIndex)];
}

void SceneManager::LoadNow(int buildIndex) {
    const SceneAsset& asset = BuildEntry(buildIndex);
    const int handle = _nextHandle++;
    _loaded.push_back(LoadedScene{asset.name(), buildIndex, handle});
    const bool becomesActive = _activeHandle == 0;
    if (becomesActive) {
        _activeHandle = handle;
    }
    _loadingHandle = handle;
    try {
        TemplateBuilder(_scene).BuildScene(asset);
    } catch (...) {
        // The builder has removed its objects again; the scene must not stay listed as loaded.
        _loadingHandle = 0;
        std::erase_if(_loaded, [handle](const LoadedScene& loaded) { return loaded.handle == handle; });
        if (becomesActive) {
            _activeHandle = 0;
        }
        throw;
    }
    _loadingHandle = 0;
}

void SceneManager::UnloadNow(std::string_view name) {
    std::vector<int> handles;
    for (const LoadedScene& loaded : _loaded) {
        if (loaded.name == name) {
            handles.push_back(loaded.handle);
        }
    }
    if (handles.empty()) {
        return;
    }
    std::erase_if(_loaded, [name](const LoadedScene& loaded) { return loaded.name == name; });
    // Removed now, at the start of the frame and outside every callback, rather than at its end:
    // a scene loaded again right after must not share its first frame with the old copy, where a
    // lookup by name would find the old objects first.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : _scene.rootObjects()) {
        if (std::find(handles.begin(), handles.end(), root->sceneHandle()) != handles.end()) {
            roots.emplace_back(root);
        }
    }
    for (const Ref<GameObject>& root : roots) {
        if (GameObject* alive = root.get()) {
            _scene.DestroyImmediate(*alive);
        }
    }
}

}  // namespace engine
