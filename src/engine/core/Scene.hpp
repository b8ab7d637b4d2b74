#pragma once

#include "engine/core/AssetRegistry.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Services.hpp"
#include "engine/input/Input.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/time/Time.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BoxCollider;
class Component;
class Physics;

// Where engine systems plug into the frame.
enum class FramePhase { Input, Physics, Render };

// The running world: owns every game object, the frame clock and the loaded content scenes, and
// runs one frame per Tick in this order: input, physics, Start then Update then the every-frame
// stream, due coroutines, LateUpdate, render, end-of-frame coroutines, deferred destroys.
// Exactly one scene is current while it lives.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene& Current();
    static bool HasCurrent() noexcept;

    GameObject& CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);

    // Marks the object (and its children) for destruction at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Destroys at once; for teardown and content checks, never from inside a frame's callbacks.
    void DestroyImmediate(GameObject& object);

    // One frame of fixed headless length, or of a measured length in a window.
    void Tick();
    void Tick(std::int64_t measuredMicroseconds);

    // The application was paused or resumed (window focus, phone backgrounding).
    void SetApplicationPaused(bool paused);

    // Systems (input, physics, render) run their work at their place in the frame.
    void AddFrameStep(FramePhase phase, std::function<void()> step);

    Observable<std::int64_t> EveryUpdate() const { return _everyUpdate.AsObservable(); }

    Time& time() noexcept { return _time; }
    SceneManager& sceneManager() noexcept { return _sceneManager; }
    ComponentRegistry& componentRegistry() noexcept { return _componentRegistry; }
    AssetRegistry& assets() noexcept { return _assets; }
    Services& services() noexcept { return _services; }
    // The scene's collision world, made on first use so that scenes without colliders pay nothing.
    Physics& physics();
    // Sampled by the scene's first input step; install a source with input().SetSource.
    Input& input() noexcept { return _input; }
    Screen& screen() noexcept { return _screen; }

    std::vector<GameObject*> rootObjects() const;
    // A root object by name, or a descendant by path ("Canvas/HUD").
    GameObject* Find(std::string_view path) const;
    std::size_t objectCount() const noexcept;

    // The engine boundary for one callback: an error is logged with the object's name and the
    // frame goes on.
    template <class Callback>
    void Invoke(const Component& component, std::string_view callbackName, Callback&& callback) noexcept {
        try {
            callback();
        } catch (...) {
            LogCallbackError(component, callbackName, std::current_exception());
        }
    }
    // The physics step delivers trigger enters through the same boundary.
    void InvokeTriggerEnter(Component& component, BoxCollider& other) noexcept;

private:
    friend class GameObject;

    void RegisterBehaviour(Component& component);
    void RunFrame();
    void NotifyEveryUpdate();
    void RunPhase(FramePhase phase);
    void StartPendingComponents();
    void UpdateComponents();
    void LateUpdateComponents();
    void FlushDestroyQueue();
    void DestroyTree(GameObject& root);
    void DestroyComponentNow(Component& component);
    // Empty the slot of a destroyed component or object; the slot index it keeps says where.
    void ReleaseBehaviourSlot(const Component& component) noexcept;
    void ReleaseObjectSlot(const GameObject& object) noexcept;
    void ReleaseDestroyed();
    void LogCallbackError(const Component& component, std::string_view callbackName,
                          const std::exception_ptr& error) const noexcept;

    Time _time;
    Scene* _previous = nullptr;
    Services _services;
    Input _input;
    Screen _screen;
    ComponentRegistry _componentRegistry;
    AssetRegistry _assets;
    SceneManager _sceneManager{*this};
    Subject<std::int64_t> _everyUpdate;
    std::array<std::vector<std::function<void()>>, 3> _frameSteps;
    std::unique_ptr<Physics> _physics;  // declared before the objects, so it outlives their colliders

    std::vector<std::unique_ptr<GameObject>> _objects;  // in creation order
    std::vector<Component*> _behaviours;                // in creation order; null once destroyed
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    bool _hasReleasedSlots = false;
};

// The engine's familiar free functions, acting on the current scene.
void Destroy(GameObject& object);
void Destroy(const Ref<GameObject>& object);
void Destroy(Component& component);

}  // namespace engine
