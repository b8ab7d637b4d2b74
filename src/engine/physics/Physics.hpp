// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ray.hpp"
#include "engine/physics/RaycastHit.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine {

class BoxCollider;
class Scene;

// The collision world of one scene: ray casts against every box collider, and trigger enters once
// per frame in the scene's physics step. Boxes at rest sit in Bullet's tree; boxes that move (a
// convoy of thousands of cars) sit in a flat list sorted along the road, which a moving box never
// has to be sorted back into from the root. Both only find candidates; exact box tests decide.
// Reach it as Physics::Current() or Physics::Of(scene).
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit Physics(Scene& scene);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The physics of the running scene.
    static Physics& Current();
    // A scene's collision world, made on first use so that scenes without colliders pay nothing.
    static Physics& Of(Scene& scene);

    // First hit along the ray against every enabled collider on an active object, trigger volumes
    // included, except those on the IgnoreRaycast layer.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
    bool CastRay(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);

    // One physics step; the scene runs it in its physics phase every frame. Syncs collider poses
    // from their transforms, then every collider that now overlaps a trigger it did not overlap in
    // the previous step enters it: the trigger's components hear of the collider, the collider's
    // components of the trigger, pairs in the order their colliders were made.
    void Step();

    // Colliders that are awake and not destroyed, whether they take part right now or not.
    std::size_t colliderCount() const noexcept;

private:
    friend class BoxCollider;
    struct Body;
    struct Mover;
    struct Tree;
    struct Contact;
    struct ContactKey;
    struct Entry;

    // A copy of the ray with a unit direction; false when it has no direction.
    static bool Normalized(const Ray& ray, Ray& unit);

    void Add(BoxCollider& collider);
    void Disable(Body& body) noexcept;
    void Remove(Body& body) noexcept;
    // Takes the body out of the tree or the movers; it takes part in nothing until the next sync.
    void Leave(Body& body) noexcept;
    // Takes a resting body out of the tree and breaks up its pairs with other resting bodies.
    void LeaveTree(Body& body) noexcept;
    // Pairs the bodies that settled in this sync with the resting bodies they overlap.
    void PairSettled();
    // The step compares every box with where it stood; a ray cast between steps brings only what
    // changed since up to date, going by the transforms' world stamps.
    enum class SyncKind { Frame, BetweenSteps };
    void Sync(SyncKind kind);
    // Sorts the movers after a sync; the slots of those before staleFrom are known to be right.
    void SortMovers(std::size_t staleFrom);
    void SortAfterJumps();
    // Calls found(body) for every resting, or every moving, body whose bounds meet [low, high].
    template <typename Found>
    void ForEachResting(Vector3 low, Vector3 high, bool triggersOnly, Found&& found);
    template <typename Found>
    void ForEachMoving(Vector3 low, Vector3 high, Found&& found);
    void CollectContacts(std::vector<Contact>& contacts);
    void Deliver(const Entry& entry);

    Scene& _scene;
    std::unique_ptr<Tree> _tree;                 // bodies at rest
    std::vector<Mover> _movers;                  // moving bodies, by their low end along _axis
    std::vector<std::unique_ptr<Body>> _bodies;  // in creation order; null once removed
    std::vector<Body*> _triggers;                // taking part in this step
    std::vector<ContactKey> _previousContacts;   // sorted; pairs with a mover in them
    std::vector<ContactKey> _wokenContacts;      // resting pairs broken up since the last step
    std::vector<Contact> _freshRestingContacts;  // resting pairs new in this step
    std::vector<Body*> _settledThisSync;
    std::uint64_t _nextOrder = 0;
    int _axis = 2;             // the axis the movers are sorted along
    float _moverReach = 0.0f;  // the longest mover along _axis
    Vector3 _moversLow{0.0f};  // bounds of every mover
    Vector3 _moversHigh{0.0f};
    bool _hasRemovedBodies = false;
    bool _hasMoverGaps = false;
    bool _stepping = false;
};

}  // namespace engine
