// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Object.hpp"
#include "engine/time/Task.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class BoxCollider;
class GameObject;
class Scene;
class SettingsReader;
class Transform;

// Base of every behaviour attached to a game object. The scene calls the lifecycle hooks in its
// frame order; an error raised in a hook is logged with the object's name and the frame goes on.
class Component : public Object {
public:
    GameObject& gameObject() const noexcept { return *_gameObject; }
    Transform& transform() const noexcept;
    const std::string& name() const noexcept;

    bool enabled() const noexcept { return _enabled; }
    void SetEnabled(bool enabled);
    // Awake has run, the component is enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const noexcept;

    template <class T>
    T* GetComponent() const;

    // Keeps a running coroutine for as long as this component's object is active; deactivating or
    // destroying the object cancels it, so a routine never touches a torn-down object.
    void StartCoroutine(Task task);
    void StopAllCoroutines() noexcept;
    std::size_t runningCoroutineCount() const noexcept;

    // Reads the component's settings from an object template.
    virtual void Deserialize(SettingsReader& settings);

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    // The defaults mark the component as having no such step, so the scene stops calling it.
    virtual void Update() { _lacksUpdate = true; }
    virtual void LateUpdate() { _lacksLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(BoxCollider& /*other*/) {}
    virtual void OnApplicationPause(bool /*isPaused*/) {}

private:
    friend class GameObject;
    friend class Scene;

    static constexpr std::uint32_t kNoSlot = UINT32_MAX;

    GameObject* _gameObject = nullptr;
    // Made on the first coroutine: most components never run one, and thousands of cars each
    // carry several components.
    std::unique_ptr<std::vector<Task>> _coroutines;
    // Where the component stands in the scene's lists: every component, those waiting for Start,
    // those with an Update and those with a LateUpdate.
    std::uint32_t _behaviourIndex = 0;
    std::uint32_t _startSlot = kNoSlot;
    std::uint32_t _updateSlot = kNoSlot;
    std::uint32_t _lateUpdateSlot = kNoSlot;
    bool _lacksUpdate = false;
    bool _lacksLateUpdate = false;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _destroyed = false;
};

}  // namespace engine

#include "engine/scene/GameObject.hpp"

// Inline: every frame pass asks it of every component it visits.
inline bool engine::Component::isActiveAndEnabled() const noexcept {
    return _awoken && _enabled && !_destroyed && _gameObject->activeInHierarchy();
}

template <class T>
T* engine::Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
