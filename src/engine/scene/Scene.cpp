// SPDX-License-Identifier: MIT
#include "engine/scene/Scene.hpp"

#include "engine/core/Assert.hpp"
#include "engine/core/DescribeException.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/TypeName.hpp"
#include "engine/rx/EveryUpdate.hpp"
#include "engine/scene/Component.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// Owns the scene's objects and drives them through each frame. Tick advances the clock, and
// RunFrame then takes input, physics, the component hooks, waits and rendering in a fixed order.
// Destroy only queues; the flush at the end of the frame runs the teardown hooks and leaves null
// holes in the lists, which are closed afterwards while the indices stored in objects and
// components are renumbered. Scenes that exist together are linked through _previous, with the
// current one at the head.
Scene* gCurrentScene = nullptr;

// Teardown runs OnDestroy hooks that may create or destroy further objects; this bounds the rounds.
constexpr int kMaximumTeardownRounds = 16;
}  // namespace

// Each step list is told which Component field holds its slot, so one list type serves the Start,
// Update and LateUpdate passes.
Scene::Scene()
    : _previous(gCurrentScene),
      _startPending(&Component::_startSlot),
      _updaters(&Component::_updateSlot),
      _lateUpdaters(&Component::_lateUpdateSlot) {
    MakeCurrent(this);
    // Registered first, so every other input step already sees this frame's touches.
    AddFrameStep(FramePhase::Input, [this] { _input.Sample(); });
}

Scene::~Scene() {
    // The roots are gathered anew in each round, because hooks run by the flush may have created
    // more. Objects left after the last round are freed by the clear below without their OnDestroy
    // hooks.
    for (int round = 0; round < kMaximumTeardownRounds && !_objects.empty(); ++round) {
        for (GameObject* root : rootObjects()) {
            Destroy(*root);
        }
        FlushDestroyQueue();
    }
    _objects.clear();
    // Scenes may end in any order (a test replaces its game with a fresh one): unlink this one
    // wherever it is, so that no link is left pointing at it.
    if (gCurrentScene == this) {
        MakeCurrent(_previous);
    }
    // Looks for the scene whose link names this one. With scenes A, B and C made in that order,
    // ending B changes C's link from B to A.
    for (Scene* later = gCurrentScene; later; later = later->_previous) {
        if (later->_previous == this) {
            later->_previous = _previous;
            break;
        }
    }
}

Scene& Scene::Current() {
    if (!gCurrentScene) {
        throw std::logic_error("There is no running scene.");
    }
    return *gCurrentScene;
}

bool Scene::HasCurrent() noexcept { return gCurrentScene != nullptr; }

// Switches the input and the every-frame stream together with the scene pointer, so that all three
// belong to one scene, or to none when `scene` is null.
void Scene::MakeCurrent(Scene* scene) noexcept {
    gCurrentScene = scene;
    Input::SetCurrent(scene ? &scene->_input : nullptr);
    SetCurrentEveryUpdate(scene ? &scene->_everyUpdate : nullptr);
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(GameObject::ConstructionKey{}, *this, std::move(name));
    GameObject& created = *object;
    created._sceneHandle = _sceneManager.handleForNewObjects();
    // The slot that the push below fills; ReleaseObjectSlot later finds the object by it.
    created._sceneIndex = static_cast<std::uint32_t>(_objects.size());
    _objects.push_back(std::move(object));
    if (parent) {
        created.transform().SetParent(parent, false);
    }
    return created;
}

// The object stays alive, with its hooks not yet run, until the queue is flushed; a second call
// before then does nothing.
void Scene::Destroy(GameObject& object) {
    if (object._destroyPending) {
        return;
    }
    object._destroyPending = true;
    _destroyQueue.emplace_back(&object);
}

// A component may be queued twice: the first entry frees it, and the flush then finds the second
// Ref empty.
void Scene::Destroy(Component& component) { _componentDestroyQueue.emplace_back(&component); }

// The hooks have run and the memory is freed when this returns, so references to the object or its
// descendants end here. An object already queued by Destroy is accepted too.
void Scene::DestroyImmediate(GameObject& object) {
    object._destroyPending = true;
    DestroyTree(object);
    ReleaseDestroyed();
}

void Scene::Tick() {
    _time.AdvanceHeadlessFrame();
    RunFrame();
}

void Scene::Tick(std::int64_t measuredMicroseconds) {
    _time.AdvanceFrame(measuredMicroseconds);
    RunFrame();
}

// Game code relies on this order. Start and Update see the frame's input and physics, the Start
// pass is over before the first Update, LateUpdate sees what Update and the resumed waits have
// moved, and objects passed to Destroy last until after rendering.
void Scene::RunFrame() {
    _sceneManager.ApplyPendingRequests();
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Physics);
    StartPendingComponents();
    UpdateComponents();
    NotifyEveryUpdate();
    _time.scheduler().ResumeDueWaits();
    LateUpdateComponents();
    RunPhase(FramePhase::Render);
    _time.scheduler().ResumeEndOfFrameWaits();
    FlushDestroyQueue();
}

void Scene::SetApplicationPaused(bool paused) {
    // The size is read on each turn, so components added by a hook are visited as well; a null
    // entry is a component already torn down.
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        if (Component* component = _behaviours[i]; component && component->isActiveAndEnabled()) {
            Invoke(*component, "OnApplicationPause", [component, paused] { component->OnApplicationPause(paused); });
        }
    }
}

void Scene::AddFrameStep(FramePhase phase, std::function<void()> step) {
    _frameSteps[static_cast<std::size_t>(phase)].push_back(std::move(step));
}

// Removes the last entry first, so a system goes before those entered earlier, on which it may
// depend.
Scene::SystemList::~SystemList() {
    while (!_entries.empty()) {
        _entries.pop_back();
    }
}

void Scene::InvokeTriggerEnter(Component& component, BoxCollider& other) noexcept {
    Invoke(component, "OnTriggerEnter", [&component, &other] { component.OnTriggerEnter(other); });
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : _objects) {
        // A null entry is a freed object whose slot ReleaseDestroyed has not closed yet.
        if (object && !object->transform().parent()) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

GameObject* Scene::Find(std::string_view path) const { return Transform::FindFromRoots(rootObjects(), path); }

std::size_t Scene::objectCount() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(_objects.begin(), _objects.end(), [](const auto& object) { return object != nullptr; }));
}

// Enters the component in all the step lists, since it is not known yet which steps it overrides.
// The Update and LateUpdate passes drop it after one call if it has no such step.
void Scene::RegisterBehaviour(Component& component) {
    component._behaviourIndex = static_cast<std::uint32_t>(_behaviours.size());
    _behaviours.push_back(&component);
    _startPending.Add(component);
    _updaters.Add(component);
    _lateUpdaters.Add(component);
}

void Scene::StepList::Add(Component& component) {
    component.*_slot = static_cast<std::uint32_t>(_items.size());
    _items.push_back(&component);
}

// Leaves a null in place of the item, so a pass walking the list by index neither skips nor
// repeats a neighbour. A component that is not listed is ignored, which lets teardown call this on
// all three lists.
void Scene::StepList::Remove(Component& component) noexcept {
    const std::uint32_t slot = component.*_slot;
    if (slot == Component::kNoSlot) {
        return;
    }
    ENGINE_ASSERT(slot < _items.size() && _items[slot] == &component,
                  "a component's step slot is out of step with the scene's step list");
    if (slot < _items.size() && _items[slot] == &component) {
        _items[slot] = nullptr;
        _hasHoles = true;
    }
    component.*_slot = Component::kNoSlot;
}

// Moves the remaining items down in order and rewrites their slots: [A, null, B] becomes [A, B],
// and B's slot goes from 2 to 1. Since items change place, it belongs after a pass and not inside
// one.
void Scene::StepList::Compact() noexcept {
    if (!_hasHoles) {
        return;
    }
    std::size_t kept = 0;
    for (Component* component : _items) {
        if (component) {
            component->*_slot = static_cast<std::uint32_t>(kept);
            _items[kept++] = component;
        }
    }
    _items.resize(kept);
    // The start list empties right after a spawn, and most components leave the update lists
    // after their first frame: give the room back rather than keep the peak.
    if (_items.capacity() > 64 && _items.size() < _items.capacity() / 4) {
        // With a capacity of 1000 this is reached at 249 items but not at 250; a capacity of 64 or
        // less is left alone.
        _items.shrink_to_fit();
    }
    _hasHoles = false;
}

void Scene::NotifyEveryUpdate() {
    // Each subscriber is its own boundary: one failing subscriber does not starve the others.
    _everyUpdate.OnNextGuarded(_time.frameCount(), [](const auto& deliver) {
        try {
            deliver();
        } catch (const std::exception& exception) {
            Log::Error(fmt::format("Every-frame subscriber: {}", exception.what()));
        } catch (...) {
            Log::Error("Every-frame subscriber: unknown error");
        }
    });
}

// Steps run in the order they were added and are not guarded as component hooks are: an exception
// from one ends the frame and reaches the caller of Tick.
void Scene::RunPhase(FramePhase phase) {
    for (const auto& step : _frameSteps[static_cast<std::size_t>(phase)]) {
        step();
    }
}

void Scene::StartPendingComponents() {
    // Components made while this pass runs start in the next frame.
    const std::size_t count = _startPending.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _startPending[i];
        // A component that is disabled or on an inactive object stays listed and is tried again
        // every frame until it can start.
        if (component && !component->_started && component->isActiveAndEnabled()) {
            // Marked and unlisted before the hook, so this pass needs nothing more from the
            // component once Start has returned.
            component->_started = true;
            _startPending.Remove(*component);
            Invoke(*component, "Start", [component] { component->Start(); });
        }
    }
    _startPending.Compact();
}

void Scene::UpdateComponents() {
    for (std::size_t i = 0; i < _updaters.size(); ++i) {
        Component* component = _updaters[i];
        // A component added during this pass is reached by the loop but skipped, because its Start
        // comes in the next frame.
        if (component && component->_started && component->isActiveAndEnabled()) {
            Invoke(*component, "Update", [component] { component->Update(); });
            // Set by the base Update, so a component without an override is called once and then
            // dropped. An override must not call the base version, or it is dropped as well.
            if (component->_lacksUpdate) {
                _updaters.Remove(*component);
            }
        }
    }
    _updaters.Compact();
}

void Scene::LateUpdateComponents() {
    for (std::size_t i = 0; i < _lateUpdaters.size(); ++i) {
        Component* component = _lateUpdaters[i];
        if (component && component->_started && component->isActiveAndEnabled()) {
            Invoke(*component, "LateUpdate", [component] { component->LateUpdate(); });
            // Kept apart from the Update flag, so a component can leave one list and stay in the
            // other, as CameraRig does with only a LateUpdate.
            if (component->_lacksLateUpdate) {
                _lateUpdaters.Remove(*component);
            }
        }
    }
    _lateUpdaters.Compact();
}

void Scene::FlushDestroyQueue() {
    // OnDestroy hooks may destroy more; keep going until nothing is left for this frame.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // Moved out so that hooks fill an empty queue, which the next turn of the outer loop
        // handles, instead of growing the vector being walked.
        std::vector<Ref<Component>> components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (const Ref<Component>& component : components) {
            if (Component* alive = component.get()) {
                DestroyComponentNow(*alive);
            }
        }
        std::vector<Ref<GameObject>> objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (const Ref<GameObject>& object : objects) {
            // Null when an earlier entry has already freed the object, for instance when both a
            // parent and its child were queued.
            if (GameObject* alive = object.get()) {
                DestroyTree(*alive);
            }
        }
    }
    ReleaseDestroyed();
}

// Tears the subtree down in separate passes: OnDisable for the running components, then OnDestroy,
// and only then the freeing. A hook can therefore still reach the other objects of the tree.
void Scene::DestroyTree(GameObject& root) {
    std::vector<GameObject*> tree;
    const auto collect = [&tree](auto& self, GameObject& object) -> void {
        tree.push_back(&object);
        object._destroyPending = true;
        for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
            self(self, object.transform().GetChild(i).gameObject());
        }
    };
    collect(collect, root);

    // Collected apart from the objects' own vectors, which a hook may change; a Ref tells when its
    // component is gone.
    std::vector<Ref<Component>> components;
    for (GameObject* object : tree) {
        for (const auto& component : object->_components) {
            components.emplace_back(component.get());
        }
    }
    for (const Ref<Component>& component : components) {
        if (Component* alive = component.get(); alive && alive->isActiveAndEnabled()) {
            Invoke(*alive, "OnDisable", [alive] { alive->OnDisable(); });
        }
    }
    for (const Ref<Component>& component : components) {
        Component* alive = component.get();
        if (!alive || alive->_destroyed) {
            continue;
        }
        // Set before OnDestroy: from here on isActiveAndEnabled is false, StartCoroutine keeps no
        // new routine, and a nested DestroyComponentNow on this component returns at once.
        alive->_destroyed = true;
        alive->StopAllCoroutines();
        // OnDestroy pairs with Awake; a component whose object was never active gets neither.
        if (alive->_awoken) {
            Invoke(*alive, "OnDestroy", [alive] { alive->OnDestroy(); });
        }
        alive->StopAllCoroutines();  // OnDestroy must not leave routines behind either
    }

    // Free children before parents, so no object ever points at a freed parent.
    if (Transform* parent = root.transform().parent()) {
        parent->DetachChild(root.transform());
        // Cleared so that the root's destructor does not try to detach it again.
        root.transform()._parent = nullptr;
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* object = *it;
        for (const auto& component : object->_components) {
            // The slot indices are stored in the component, so they are released before its object
            // is freed below.
            ReleaseBehaviourSlot(*component);
        }
        ReleaseObjectSlot(*object);
    }
    _hasReleasedSlots = true;
}

void Scene::DestroyComponentNow(Component& component) {
    if (component._destroyed) {
        return;
    }
    if (component.isActiveAndEnabled()) {
        Invoke(component, "OnDisable", [&component] { component.OnDisable(); });
    }
    component._destroyed = true;
    component.StopAllCoroutines();
    if (component._awoken) {
        Invoke(component, "OnDestroy", [&component] { component.OnDestroy(); });
    }
    component.StopAllCoroutines();
    // Both the slots and the owner are read from the component, so this has to come before the
    // erase that frees it.
    ReleaseBehaviourSlot(component);
    auto& owned = component._gameObject->_components;
    std::erase_if(owned, [&component](const auto& candidate) { return candidate.get() == &component; });
    _hasReleasedSlots = true;
}

void Scene::ReleaseBehaviourSlot(Component& component) noexcept {
    _startPending.Remove(component);
    _updaters.Remove(component);
    _lateUpdaters.Remove(component);
    std::size_t index = component._behaviourIndex;
    const bool indexed = index < _behaviours.size() && _behaviours[index] == &component;
    ENGINE_ASSERT(indexed, "a component's slot index is out of step with the scene's component list");
    // The stored index normally gives the slot at once; the linear search is the fallback when it
    // does not match.
    if (!indexed) {
        const auto found = std::find(_behaviours.begin(), _behaviours.end(), &component);
        if (found == _behaviours.end()) {
            return;
        }
        index = static_cast<std::size_t>(found - _behaviours.begin());
    }
    // A null instead of an erase keeps the indices of the later components right until
    // ReleaseDestroyed renumbers them.
    _behaviours[index] = nullptr;
}

void Scene::ReleaseObjectSlot(const GameObject& object) noexcept {
    std::size_t index = object._sceneIndex;
    const bool indexed = index < _objects.size() && _objects[index].get() == &object;
    ENGINE_ASSERT(indexed, "an object's slot index is out of step with the scene's object list");
    if (!indexed) {
        const auto found = std::find_if(_objects.begin(), _objects.end(),
                                        [&object](const auto& candidate) { return candidate.get() == &object; });
        if (found == _objects.end()) {
            return;
        }
        index = static_cast<std::size_t>(found - _objects.begin());
    }
    _objects[index].reset();  // last: this frees the object
}

// Closes the holes of a whole batch at once and renumbers what is left: when the object at index 1
// of 4 is gone, those at 2 and 3 move to 1 and 2. The flag spares the walk when nothing was freed.
// The step lists are not touched here, as they close their own holes in Compact.
void Scene::ReleaseDestroyed() {
    if (!_hasReleasedSlots) {
        return;
    }
    std::erase(_objects, nullptr);
    std::erase(_behaviours, nullptr);
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        _objects[i]->_sceneIndex = static_cast<std::uint32_t>(i);
    }
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        _behaviours[i]->_behaviourIndex = static_cast<std::uint32_t>(i);
    }
    _hasReleasedSlots = false;
}

void Scene::LogCallbackError(const Component& component, std::string_view callbackName,
                             const std::exception_ptr& error) const noexcept {
    try {
        // typeid on a reference to a polymorphic class gives the derived type, so the message
        // names the actual component and not the base.
        Log::Error(fmt::format("{} ({}.{}): {}", component.gameObject().name(), ShortTypeName(typeid(component)),
                               callbackName, DescribeException(error)));
    } catch (...) {
        // The boundary itself must never throw.
    }
}

// Goes to the object's own scene, which need not be the current one.
void Destroy(GameObject& object) { object.scene().Destroy(object); }

// A Ref whose object is already gone is ignored, so the caller need not test it first.
void Destroy(const Ref<GameObject>& object) {
    if (GameObject* alive = object.get()) {
        alive->scene().Destroy(*alive);
    }
}

void Destroy(Component& component) { component.gameObject().scene().Destroy(component); }

}  // namespace engine
