// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Layer.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Transform.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Scene;

// A named node of the scene: an active flag, a layer, a transform and components. The scene owns
// it; everyone else holds a Ref and tests it for aliveness.
class GameObject final : public Object {
public:
    // Only the scene makes game objects (Scene::CreateGameObject, Instantiate).
    class ConstructionKey {
        friend class Scene;
        ConstructionKey() = default;
    };
    GameObject(ConstructionKey, Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    Transform& transform() noexcept { return _transform; }
    const Transform& transform() const noexcept { return _transform; }

    Scene& scene() const noexcept { return _scene; }
    // The loaded scene this object belongs to (a content scene such as "Main" or a level scene).
    int sceneHandle() const noexcept { return _sceneHandle; }

    Layer layer() const noexcept { return _layer; }
    void SetLayer(Layer layer) noexcept { _layer = layer; }

    bool activeSelf() const noexcept { return _activeSelf; }
    bool activeInHierarchy() const noexcept { return _activeInHierarchy; }
    // Deactivating calls OnDisable at once on every component that was running.
    void SetActive(bool active);

    bool destroyPending() const noexcept { return _destroyPending; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        AttachComponent(std::move(component));
        AwakeComponentsIfActive();
        return added;
    }

    // First component of the class, or implementing the interface, in the order they were added.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }

    // Depth-first over this object and its descendants, skipping inactive ones unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const noexcept { return _components; }

private:
    friend class Scene;
    friend class Transform;
    friend class TemplateBuilder;

    void AttachComponent(std::unique_ptr<Component> component);
    void AwakeComponentsIfActive();
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    void SetSceneHandleRecursive(int sceneHandle) noexcept;

    Scene& _scene;
    std::string _name;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
    int _sceneHandle = 0;
    std::uint32_t _sceneIndex = 0;  // where the scene lists it; renumbered when the list closes up
    Layer _layer = Layer::Default;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (std::size_t i = 0; i < _transform.childCount(); ++i) {
        if (T* found = _transform.GetChild(i).gameObject().GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
