// SPDX-License-Identifier: MIT
#include "engine/scene/TemplateBuilder.hpp"

#include "engine/core/ContentError.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneAsset.hpp"
#include "engine/scene/SettingsReader.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

GameObject& TemplateBuilder::Build(const Template& original, Transform* parent, const std::optional<Pose>& pose) {
    GameObject* root = nullptr;
    // A gate adds thousands of copies one after another: the list of settings to read is sized
    // once instead of growing with every component.
    _pending.reserve(original.componentCount());
    try {
        root = &CreateTree(original.root(), original.file(), nullptr, nullptr, true, false, 0);
        if (parent) {
            root->transform().SetParent(parent, false);
        }
        if (pose) {
            root->transform().SetPositionAndRotation(pose->position, pose->rotation);
        }
        ApplySettings();
    } catch (...) {
        RemoveCreated();
        throw;
    }
    Activate();
    return *root;
}

std::vector<GameObject*> TemplateBuilder::BuildScene(const SceneAsset& asset) {
    CreateScene(asset);
    Activate();
    return _sceneRoots;
}

void TemplateBuilder::Check(const Template& original) {
    try {
        CreateTree(original.root(), original.file(), nullptr, nullptr, true, false, 0);
        ApplySettings();
    } catch (...) {
        RemoveCreated();
        throw;
    }
    RemoveCreated();
}

void TemplateBuilder::CheckScene(const SceneAsset& asset) {
    CreateScene(asset);
    RemoveCreated();
}

void TemplateBuilder::CreateScene(const SceneAsset& asset) {
    try {
        for (const TemplateNode& node : asset.objects()) {
            _sceneRoots.push_back(&CreateTree(node, asset.file(), nullptr, nullptr, true, true, 0));
        }
        ApplySettings();
    } catch (...) {
        RemoveCreated();
        throw;
    }
}

void TemplateBuilder::RemoveCreated() {
    for (const Ref<GameObject>& object : _created) {
        if (GameObject* alive = object.get()) {
            _scene.DestroyImmediate(*alive);
        }
    }
    _created.clear();
    _sceneRoots.clear();
    _heldInactive.clear();
    _pending.clear();
}

GameObject& TemplateBuilder::CreateTree(const TemplateNode& node, const std::string& file, Transform* parent,
                                        GameObject* pathRoot, bool startsTree, bool sceneLevel, const int depth) {
    // Every level is one call deeper. Read content never gets here (reading stops at the bound), but
    // a tree put together in code is held to the same bound.
    if (depth > Template::kMaxChildDepth) {
        throw ContentError(file, node.location,
                           fmt::format("expected children nested at most {} levels deep", Template::kMaxChildDepth));
    }
    if (node.instanceOf) {
        // An instance keeps its template's paths; only its name and placement are the node's own.
        GameObject& instance =
            CreateTree(node.instanceOf->root(), node.instanceOf->file(), parent, nullptr, true, false, depth);
        instance.SetName(node.name);
        instance.SetLayer(node.layer);
        instance.transform().SetLocalPosition(node.position);
        instance.transform().SetLocalRotation(node.rotation);
        instance.transform().SetLocalScale(node.scale);
        // Not simply the last one held: the instance's own template may hold further instances.
        for (auto& [held, active] : _heldInactive) {
            if (held == &instance) {
                active = node.active;
            }
        }
        return instance;
    }

    GameObject& object = _scene.CreateGameObject(node.name);
    if (!parent) {
        _created.emplace_back(&object);
    }
    if (startsTree) {
        HoldInactive(object, node.active);
        if (!sceneLevel) {
            pathRoot = &object;
        }
    } else {
        object._activeSelf = node.active;
    }
    object.SetLayer(node.layer);
    if (parent) {
        object.transform().SetParent(parent, false);
    }
    object.transform().SetLocalPosition(node.position);
    object.transform().SetLocalRotation(node.rotation);
    object.transform().SetLocalScale(node.scale);
    // Exactly as many as the template holds: a spawn makes thousands of these trees at once.
    object._components.reserve(node.components.size());
    object.transform()._children.reserve(node.children.size());

    for (const ComponentSpec& described : node.components) {
        auto component = _scene.componentRegistry().Create(described.type);
        if (!component) {
            throw ContentError(file, described.location + ".type", "expected the name of a component type");
        }
        Component& attached = *component;
        object.AttachComponent(std::move(component));
        _pending.push_back(PendingSettings{&attached, &described, &file, pathRoot});
    }
    for (const TemplateNode& child : node.children) {
        CreateTree(child, file, &object.transform(), pathRoot, false, false, depth + 1);
    }
    return object;
}

void TemplateBuilder::HoldInactive(GameObject& object, bool active) {
    // Nothing has been awoken yet, so switching the flags directly calls no hooks.
    object._activeSelf = false;
    object._activeInHierarchy = false;
    _heldInactive.emplace_back(&object, active);
}

void TemplateBuilder::ApplySettings() {
    for (const PendingSettings& pending : _pending) {
        GameObject* pathRoot = pending.pathRoot;
        SettingsReader reader(
            pending.described->settings, *pending.file, pending.described->location,
            [this, pathRoot](std::string_view path) { return FindForSettings(pathRoot, path); }, _scene.assets());
        pending.component->Deserialize(reader);
        reader.CheckAllRead();
    }
    _pending.clear();
}

void TemplateBuilder::Activate() {
    // Instances inside a tree first: their parents are still held, so they only take their own
    // flag. Then the top-level objects in the order they were made, each waking its whole tree in
    // order, so that a scene's objects wake in the order the scene lists them.
    const auto isTopLevel = [this](const GameObject* object) {
        return std::any_of(_created.begin(), _created.end(),
                           [object](const Ref<GameObject>& created) { return created.get() == object; });
    };
    for (auto it = _heldInactive.rbegin(); it != _heldInactive.rend(); ++it) {
        if (!isTopLevel(it->first)) {
            it->first->SetActive(it->second);
        }
    }
    for (const auto& [object, active] : _heldInactive) {
        if (isTopLevel(object)) {
            object->SetActive(active);
        }
    }
    _heldInactive.clear();
    _created.clear();
}

GameObject* TemplateBuilder::FindForSettings(GameObject* pathRoot, std::string_view path) const {
    if (pathRoot) {
        if (path.empty()) {
            return pathRoot;
        }
        Transform* found = pathRoot->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }
    return Transform::FindFromRoots(_sceneRoots, path);
}

}  // namespace engine
