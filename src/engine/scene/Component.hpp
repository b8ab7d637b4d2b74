#pragma once

#include "engine/core/Object.hpp"
#include "engine/time/Task.hpp"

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
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(BoxCollider& /*other*/) {}
    virtual void OnApplicationPause(bool /*isPaused*/) {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* _gameObject = nullptr;
    std::vector<Task> _coroutines;
    std::size_t _behaviourIndex = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _destroyed = false;
};

}  // namespace engine

#include "engine/scene/GameObject.hpp"

template <class T>
T* engine::Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
