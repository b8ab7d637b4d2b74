// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/scene/Template.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;
class SceneAsset;
class Transform;

// Builds templates and scenes into the scene in three passes: create every object and component
// (held inactive), read the settings (so that paths can name any object of the copy), then
// activate, which runs Awake. A copy that fails to build is removed again before the error goes on.
class TemplateBuilder {
public:
    explicit TemplateBuilder(Scene& scene) : _scene(scene) {}

    // Where a copy is put in the world. Placed before it wakes, so that Awake sees it there.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };

    GameObject& Build(const Template& original, Transform* parent, const std::optional<Pose>& pose = std::nullopt);
    std::vector<GameObject*> BuildScene(const SceneAsset& asset);

    // Content checks: build a copy without waking it, read every setting, remove it again.
    // A wrong setting raises ContentError naming file and field.
    void Check(const Template& original);
    void CheckScene(const SceneAsset& asset);

private:
    struct PendingSettings {
        Component* component;
        const ComponentSpec* described;
        const std::string* file;
        GameObject* pathRoot;  // null: paths start at the scene's root objects
    };

    // `depth` is the node's levels of children below its tree's root, instances counted through.
    GameObject& CreateTree(const TemplateNode& node, const std::string& file, Transform* parent, GameObject* pathRoot,
                           bool startsTree, bool sceneLevel, int depth);
    void HoldInactive(GameObject& object, bool active);
    // Undoes a build that failed part-way, whatever it had made so far.
    // Every object of the scene made and set up, still held inactive; on failure nothing stays.
    void CreateScene(const SceneAsset& asset);
    void RemoveCreated();
    void ApplySettings();
    void Activate();
    GameObject* FindForSettings(GameObject* pathRoot, std::string_view path) const;

    Scene& _scene;
    std::vector<PendingSettings> _pending;
    std::vector<std::pair<GameObject*, bool>> _heldInactive;
    std::vector<GameObject*> _sceneRoots;
    std::vector<Ref<GameObject>> _created;  // every object made without a parent, in order
};

}  // namespace engine
