// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/input/Input.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/scene/AssetRegistry.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/scene/Services.hpp"
#include "engine/time/Time.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

class BoxCollider;
class Component;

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

    // The game asks to end the run, as closing the window does; whatever runs the frames (the
    // window's loop, a headless run, a script) stops before the next one and saves on the way out.
    void RequestQuit() noexcept { _quitRequested = true; }
    bool quitRequested() const noexcept { return _quitRequested; }

    // Systems (input, physics, render) run their work at their place in the frame.
    void AddFrameStep(FramePhase phase, std::function<void()> step);

    Observable<std::int64_t> EveryUpdate() const { return _everyUpdate.AsObservable(); }

    Time& time() noexcept { return _time; }
    SceneManager& sceneManager() noexcept { return _sceneManager; }
    ComponentRegistry& componentRegistry() noexcept { return _componentRegistry; }
    AssetRegistry& assets() noexcept { return _assets; }
    Services& services() noexcept { return _services; }
    // A system of this scene that a higher folder attaches (the collision world is one), made as
    // T(Scene&) on first use so that a scene that needs none pays nothing. Systems end after every
    // object, newest first, so that each outlives the components and the systems that use it.
    template <class T>
    T& System();
    // The system when one was made, for readers that must not make one (the renderer).
    template <class T>
    const T* FindSystem() const noexcept {
        return _systems.Find<T>();
    }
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

    // Holds one system behind a common base, so that the scene can own systems of any type.
    struct SystemSlot {
        virtual ~SystemSlot() = default;
    };
    template <class T>
    struct SystemOf final : SystemSlot {
        explicit SystemOf(Scene& scene) : system(scene) {}
        T system;
    };
    // The systems in the order they were made; ends them newest first.
    class SystemList {
    public:
        SystemList() = default;
        SystemList(const SystemList&) = delete;
        SystemList& operator=(const SystemList&) = delete;
        ~SystemList();

        template <class T>
        T* Find() const noexcept;
        template <class T>
        T& Add(Scene& scene);

    private:
        struct Entry {
            std::type_index type;
            std::unique_ptr<SystemSlot> slot;
        };
        std::vector<Entry> _entries;
    };

    // The components one frame step visits, in the order they were added. A removed one leaves a
    // hole until Compact, so that a pass walking the list by index never skips or repeats one;
    // each component keeps its place in the list (`Slot`) so that removal costs nothing to find.
    class StepList {
    public:
        using Slot = std::uint32_t Component::*;
        explicit StepList(Slot slot) noexcept : _slot(slot) {}

        std::size_t size() const noexcept { return _items.size(); }
        Component* operator[](std::size_t index) const noexcept { return _items[index]; }
        void Add(Component& component);
        void Remove(Component& component) noexcept;
        // Closes the holes, keeping the order.
        void Compact() noexcept;

    private:
        std::vector<Component*> _items;
        Slot _slot;
        bool _hasHoles = false;
    };

    // Makes `scene` (or none) the one the engine's static API reads: the scene, its input and its
    // every-frame stream. The clock keeps its own chain.
    static void MakeCurrent(Scene* scene) noexcept;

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
    void ReleaseBehaviourSlot(Component& component) noexcept;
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
    SystemList _systems;  // declared before the objects, so that systems outlive their components

    std::vector<std::unique_ptr<GameObject>> _objects;  // in creation order
    std::vector<Component*> _behaviours;                // in creation order; null once destroyed
    // Only the components that still have the step, so a frame costs what runs, not what exists.
    StepList _startPending;
    StepList _updaters;
    StepList _lateUpdaters;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    bool _hasReleasedSlots = false;
    bool _quitRequested = false;
};

template <class T>
T& Scene::System() {
    if (T* found = _systems.Find<T>()) {
        return *found;
    }
    return _systems.Add<T>(*this);
}

template <class T>
T* Scene::SystemList::Find() const noexcept {
    for (const Entry& entry : _entries) {
        if (entry.type == typeid(T)) {
            return &static_cast<SystemOf<T>&>(*entry.slot).system;
        }
    }
    return nullptr;
}

template <class T>
T& Scene::SystemList::Add(Scene& scene) {
    // Made before it is listed: a system that makes the systems it needs lists them first.
    auto slot = std::make_unique<SystemOf<T>>(scene);
    T& made = slot->system;
    _entries.push_back(Entry{typeid(T), std::move(slot)});
    return made;
}

// The engine's familiar free functions, acting on the current scene.
void Destroy(GameObject& object);
void Destroy(const Ref<GameObject>& object);
void Destroy(Component& component);

}  // namespace engine
