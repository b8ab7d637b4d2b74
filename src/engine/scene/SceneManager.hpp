// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Scene;
class SceneAsset;

struct LoadedScene {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
};

// The content scenes: the build list (index 0 is the main scene), the scenes loaded now, additive
// loading by build index and unloading by name. Requests made during a frame take effect at the
// start of the next one, as the game expects.
class SceneManager {
public:
    explicit SceneManager(Scene& scene) : _scene(scene) {}

    void SetBuildList(std::vector<std::shared_ptr<const SceneAsset>> scenes);
    int sceneCountInBuildSettings() const noexcept { return static_cast<int>(_buildList.size()); }

    int sceneCount() const noexcept { return static_cast<int>(_loaded.size()); }
    const LoadedScene& GetSceneAt(int index) const;
    const LoadedScene* GetSceneByName(std::string_view name) const;

    // Loads at once; used for the main scene when the game starts. The first scene loaded is the
    // active one: objects made at run time belong to it.
    void LoadScene(int buildIndex);
    void LoadSceneAdditive(int buildIndex);
    void UnloadSceneAsync(std::string_view name);

    int handleForNewObjects() const noexcept;
    void ApplyPendingRequests();

private:
    struct LoadRequest {
        int buildIndex;
    };
    struct UnloadRequest {
        std::string name;
    };

    const SceneAsset& BuildEntry(int buildIndex) const;
    void LoadNow(int buildIndex);
    void UnloadNow(std::string_view name);

    Scene& _scene;
    std::vector<std::shared_ptr<const SceneAsset>> _buildList;
    std::vector<LoadedScene> _loaded;
    std::vector<std::variant<LoadRequest, UnloadRequest>> _requests;
    int _nextHandle = 1;
    int _activeHandle = 0;
    int _loadingHandle = 0;
};

}  // namespace engine
