/*
 * Builds live objects from parsed nodes in three passes: CreateTree makes the objects and
 * components, ApplySettings lets the components read their settings, and Activate switches the
 * roots on. The split lets a setting refer to an object that comes later in the tree, and keeps
 * components from waking before they are configured. The passes share two lists, the settings
 * still to apply and the roots held inactive, plus the scene roots used for looking up paths. The
 * checking methods run the first two passes and then remove what they made.
 */
#include "engine/core/TemplateBuilder.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneAsset.hpp"
#include "engine/core/SettingsReader.hpp"

namespace engine {

GameObject& TemplateBuilder::Build(const Template& original, Transform* parent) {
    GameObject& root = CreateTree(original.root(), original.file(), nullptr, nullptr, true, false);
    try {
        if (parent) {
            root.transform().SetParent(parent, false);
        }
        ApplySettings();
    } catch (...) {
        // A component that rejects its settings takes the whole tree with it, so no
        // half-configured object stays in the scene.
        _scene.DestroyImmediate(root);
        throw;
    }
    Activate();
    return root;
}

std::vector<GameObject*> TemplateBuilder::BuildScene(const SceneAsset& asset) {
    for (const TemplateNode& node : asset.objects()) {
        // Every root must be listed before any settings are applied, because FindForSettings
        // searches this list and one root may refer to another.
        _sceneRoots.push_back(&CreateTree(node, asset.file(), nullptr, nullptr, true, true));
    }
    try {
        ApplySettings();
    } catch (...) {
        for (GameObject* root : _sceneRoots) {
            _scene.DestroyImmediate(*root);
        }
        throw;
    }
    Activate();
    return _sceneRoots;
}

// Tries a template out for content errors. Activate is never called, so the objects are destroyed
// without having been switched on.
void TemplateBuilder::Check(const Template& original) {
    GameObject& root = CreateTree(original.root(), original.file(), nullptr, nullptr, true, false);
    try {
        ApplySettings();
    } catch (...) {
        _scene.DestroyImmediate(root);
        throw;
    }
    _scene.DestroyImmediate(root);
    // The entries point at objects that were just destroyed.
    _heldInactive.clear();
}

void TemplateBuilder::CheckScene(const SceneAsset& asset) {
    for (const TemplateNode& node : asset.objects()) {
        _sceneRoots.push_back(&CreateTree(node, asset.file(), nullptr, nullptr, true, true));
    }
    const auto removeAll = [this] {
        for (GameObject* root : _sceneRoots) {
            _scene.DestroyImmediate(*root);
        }
        _sceneRoots.clear();
        _heldInactive.clear();
    };
    try {
        ApplySettings();
    } catch (...) {
        removeAll();
        throw;
    }
    removeAll();
}

// Makes the node's object, then its components, then its children. A null pathRoot means that
// paths start at the scene's roots; otherwise they start at that object.
GameObject& TemplateBuilder::CreateTree(const TemplateNode& node, const std::string& file, Transform* parent,
                                        GameObject* pathRoot, bool startsTree, bool sceneLevel) {
    if (node.instanceOf) {
        // An instance keeps its template's paths; only its name and placement are the node's own.
        GameObject& instance =
            CreateTree(node.instanceOf->root(), node.instanceOf->file(), parent, nullptr, true, false);
        // ParseNode has already merged the template's values with the instance's own, so plain
        // assignment is enough.
        instance.SetName(node.name);
        instance.SetLayer(node.layer);
        instance.transform().SetLocalPosition(node.position);
        instance.transform().SetLocalRotation(node.rotation);
        instance.transform().SetLocalScale(node.scale);
        _heldInactive.back().second = node.active;
        return instance;
    }

    GameObject& object = _scene.CreateGameObject(node.name);
    if (startsTree) {
        HoldInactive(object, node.active);
        // A template's paths are relative to its own root, wherever it is placed, while
        // scene-level nodes leave pathRoot null.
        if (!sceneLevel) {
            pathRoot = &object;
        }
    } else {
        // Inner nodes take their flag at once and are not queued for Activate.
        object._activeSelf = node.active;
    }
    object.SetLayer(node.layer);
    if (parent) {
        object.transform().SetParent(parent, false);
    }
    // Placement is local, so it is set once the parent is in place.
    object.transform().SetLocalPosition(node.position);
    object.transform().SetLocalRotation(node.rotation);
    object.transform().SetLocalScale(node.scale);

    for (const ComponentSpec& spec : node.components) {
        auto component = _scene.componentRegistry().Create(spec.type);
        if (!component) {
            throw ContentError(file, spec.location + ".type", "expected the name of a component type");
        }
        Component& attached = *component;
        object.AttachComponent(std::move(component));
        // Holds addresses into the node tree, which must therefore outlive ApplySettings.
        _pending.push_back(PendingSettings{&attached, &spec, &file, pathRoot});
    }
    for (const TemplateNode& child : node.children) {
        CreateTree(child, file, &object.transform(), pathRoot, false, false);
    }
    return object;
}

void TemplateBuilder::HoldInactive(GameObject& object, bool active) {
    // Nothing has been awoken yet, so switching the flags directly calls no hooks.
    object._activeSelf = false;
    object._activeInHierarchy = false;
    _heldInactive.emplace_back(&object, active);
}

// Runs in creation order, parents before children. An error leaves the loop at once, and the
// callers clean up.
void TemplateBuilder::ApplySettings() {
    for (const PendingSettings& pending : _pending) {
        GameObject* pathRoot = pending.pathRoot;
        // The lookup captures this entry's own pathRoot, so equal paths in two instances find
        // different objects.
        SettingsReader reader(
            pending.spec->settings, *pending.file, pending.spec->location,
            [this, pathRoot](std::string_view path) { return FindForSettings(pathRoot, path); }, _scene.assets());
        pending.component->Deserialize(reader);
        reader.CheckAllRead();
    }
    _pending.clear();
}

void TemplateBuilder::Activate() {
    // Innermost first, so that the outermost activation wakes the whole tree in order.
    for (auto it = _heldInactive.rbegin(); it != _heldInactive.rend(); ++it) {
        it->first->SetActive(it->second);
    }
    _heldInactive.clear();
}

// Resolves a path from a component's settings, returning null when nothing matches. An empty path
// means the root itself inside a template.
GameObject* TemplateBuilder::FindForSettings(GameObject* pathRoot, std::string_view path) const {
    if (pathRoot) {
        if (path.empty()) {
            return pathRoot;
        }
        Transform* found = pathRoot->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }
    // "A/B/C" splits into root name "A" and the rest "B/C"; without a slash the whole path is the
    // root name.
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : _sceneRoots) {
        if (root->name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        // Roots may share a name, so a miss under one moves on to the next.
        if (Transform* found = root->transform().Find(path.substr(slash + 1))) {
            return &found->gameObject();
        }
    }
    return nullptr;
}

}  // namespace engine
