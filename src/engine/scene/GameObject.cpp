// SPDX-License-Identifier: MIT
#include "engine/scene/GameObject.hpp"

#include "engine/scene/Component.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

// Keeps a node's effective active state in step with its own flag and its ancestors, and wakes or
// disables its components as that state changes. SetActive and OnParentChanged both end in
// RefreshActiveInHierarchy, which recomputes the cached flag and passes a change down the tree.
// Attaching a component only links and registers it; Awake is a separate step, held back while the
// object is inactive.
GameObject::GameObject(ConstructionKey, Scene& scene, std::string name) : _scene(scene), _name(std::move(name)) {}

GameObject::~GameObject() {
    // The scene frees children before parents; this only keeps a stray parent link from dangling.
    if (Transform* parent = _transform.parent()) {
        parent->DetachChild(_transform);
    }
    for (std::size_t i = 0; i < _transform.childCount(); ++i) {
        _transform.GetChild(i)._parent = nullptr;
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->_gameObject = this;
    // Taken before the move below, which leaves `component` null.
    Component& attached = *component;
    _components.push_back(std::move(component));
    _scene.RegisterBehaviour(attached);
}

void GameObject::AwakeComponentsIfActive() {
    // By index: an Awake may add further components to this object.
    for (std::size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
        Component& component = *_components[i];
        if (!component._awoken && !component._destroyed) {
            // Set before the hook, so that an Awake which adds a component, and so starts a nested
            // pass, is not itself run twice.
            component._awoken = true;
            _scene.Invoke(component, "Awake", [&component] { component.Awake(); });
        }
    }
}

void GameObject::OnParentChanged() {
    if (const Transform* parent = _transform.parent()) {
        SetSceneHandleRecursive(parent->gameObject()._sceneHandle);
    }
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform.parent();
    // The parent's cached flag already accounts for its own ancestors, so looking one level up is
    // enough.
    const bool active = _activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
    if (active == _activeInHierarchy) {
        return;
    }
    if (!active) {
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component& component = *_components[i];
            // The cached flag must still be true here: isActiveAndEnabled reads it, and clearing
            // it first would skip OnDisable.
            if (component.isActiveAndEnabled()) {
                _scene.Invoke(component, "OnDisable", [&component] { component.OnDisable(); });
            }
            component.StopAllCoroutines();
        }
    }
    _activeInHierarchy = active;
    if (active) {
        AwakeComponentsIfActive();
    }
    // A copy: a callback may reparent or destroy children while we walk them.
    std::vector<Ref<GameObject>> children;
    children.reserve(_transform.childCount());
    for (std::size_t i = 0; i < _transform.childCount(); ++i) {
        children.emplace_back(&_transform.GetChild(i).gameObject());
    }
    for (const Ref<GameObject>& child : children) {
        if (GameObject* alive = child.get(); alive && alive->_transform.parent() == &_transform) {
            alive->RefreshActiveInHierarchy();
        }
    }
}

void GameObject::SetSceneHandleRecursive(int sceneHandle) noexcept {
    _sceneHandle = sceneHandle;
    for (std::size_t i = 0; i < _transform.childCount(); ++i) {
        _transform.GetChild(i).gameObject().SetSceneHandleRecursive(sceneHandle);
    }
}

}  // namespace engine
