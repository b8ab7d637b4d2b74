#include "engine/physics/Physics.hpp"

#include "engine/core/Assert.hpp"
#include "engine/core/Layer.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/OrientedBox.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <utility>

namespace engine {

namespace {

btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }

bool IsFinite(const OrientedBox& box) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(box.center[i]) || !std::isfinite(box.halfExtents[i])) {
            return false;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(box.rotation[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// One collider's side in Bullet. The shape outlives the object that points at it.
struct Physics::Body {
    BoxCollider* collider = nullptr;
    std::uint64_t order = 0;  // creation order, which orders trigger enters
    std::uint32_t epoch = 0;  // counts the times it stopped taking part
    std::size_t index = 0;    // slot in Physics::_bodies
    OrientedBox box;          // as the broadphase knows it
    bool inWorld = false;
    bool trigger = false;  // as of the last sync
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> object;
};

// Bullet's collision world, used for its broadphase only: pairs and hits are decided by exact box
// tests. No pair cache is kept and no pairs are searched when boxes move, so a crowd of cars
// standing or driving on one spot never costs a car-against-car test; the triggers ask the
// broadphase what they touch instead.
// Below this many leaves a subtree is rebuilt bottom-up, whose cost grows with the square.
constexpr int kBottomUpThreshold = 16;
// How many levels above its old place a moved box is sorted back into the tree.
constexpr int kReinsertLookahead = 2;

struct Physics::World {
    World() {
        btDefaultCollisionConstructionInfo info;
        // Narrow-phase contact pools go unused; their default size would cost megabytes per scene.
        info.m_defaultMaxPersistentManifoldPoolSize = 1;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1;
        configuration = std::make_unique<btDefaultCollisionConfiguration>(info);
        dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
        pairCache = std::make_unique<btNullPairCache>();
        broadphase = std::make_unique<btDbvtBroadphase>(pairCache.get());
        broadphase->m_deferedcollide = true;
        // A moved box is put back near where it was instead of being sorted in from the root:
        // from the root, equally near boxes (a crowd on one spot) all pile onto one branch.
        broadphase->m_sets[0].m_lkhd = kReinsertLookahead;
        collisionWorld = std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), configuration.get());
    }

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btNullPairCache> pairCache;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btCollisionWorld> collisionWorld;
};

// A pair as the step remembers it. Epochs make a collider that stopped taking part and came back
// a new pair, so it enters again.
struct Physics::ContactKey {
    std::uint64_t olderOrder = 0;
    std::uint64_t newerOrder = 0;
    std::uint32_t olderEpoch = 0;
    std::uint32_t newerEpoch = 0;

    auto operator<=>(const ContactKey&) const = default;
};

// An overlap found in this step; the bodies are valid until the step's first callback runs.
struct Physics::Contact {
    ContactKey key;
    Body* older = nullptr;
    Body* newer = nullptr;
};

// An entry to deliver. Callbacks may destroy anything, so it holds weak references only.
struct Physics::Entry {
    Ref<BoxCollider> trigger;
    Ref<BoxCollider> other;
    std::uint32_t triggerEpoch = 0;
    std::uint32_t otherEpoch = 0;
};

Physics::Physics(Scene& scene) : _scene(scene), _world(std::make_unique<World>()) {
    _scene.AddFrameStep(FramePhase::Physics, [this] { Step(); });
}

Physics::~Physics() {
    for (const auto& body : _bodies) {
        if (body) {
            if (body->inWorld) {
                _world->collisionWorld->removeCollisionObject(body->object.get());
            }
            body->collider->_physics = nullptr;
            body->collider->_body = nullptr;
        }
    }
    _bodies.clear();
}

Physics& Physics::Current() { return Of(Scene::Current()); }

Physics& Physics::Of(Scene& scene) { return scene.System<Physics>(); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    return Current().CastRay(ray, hit, maxDistance);
}

bool Physics::Normalized(const Ray& ray, Ray& unit) {
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return false;
    }
    unit = Ray{ray.origin, ray.direction / length};
    return true;
}

bool Physics::CastRay(const Ray& ray, RaycastHit& hit, float maxDistance) {
    Ray unit;
    if (!(maxDistance >= 0.0f) || !Normalized(ray, unit)) {
        return false;
    }
    Sync();
    if (_world->collisionWorld->getNumCollisionObjects() == 0) {
        return false;
    }

    // The broadphase ray runs a little past the limit so that a face exactly at the limit is
    // still offered to the exact box test, which applies the limit itself. An endless ray ends
    // just past the far corner of everything in the world.
    btVector3 low;
    btVector3 high;
    _world->broadphase->getBroadphaseAabb(low, high);
    Vector3 farCorner{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        farCorner[axis] = std::max(std::abs(unit.origin[axis] - low[axis]), std::abs(high[axis] - unit.origin[axis]));
    }
    const float length = std::min(maxDistance, glm::length(farCorner)) + 1.0f;

    struct FirstHit final : btBroadphaseRayCallback {
        const Ray* ray = nullptr;
        float maxDistance = 0.0f;
        Body* best = nullptr;
        float distance = 0.0f;
        Vector3 normal{0.0f};

        bool process(const btBroadphaseProxy* proxy) override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            auto* body = static_cast<Body*>(object->getUserPointer());
            if (body->collider->gameObject().layer() == Layer::IgnoreRaycast) {
                return true;
            }
            float candidate = 0.0f;
            Vector3 candidateNormal{0.0f};
            if (!body->box.Raycast(*ray, maxDistance, candidate, candidateNormal)) {
                return true;
            }
            // Equal distances go to the older collider, so the answer never depends on tree order.
            if (!best || candidate < distance || (candidate == distance && body->order < best->order)) {
                best = body;
                distance = candidate;
                normal = candidateNormal;
            }
            return true;
        }
    } callback;
    callback.ray = &unit;
    callback.maxDistance = maxDistance;
    const btVector3 from = ToBullet(unit.origin);
    const btVector3 to = ToBullet(unit.GetPoint(length));
    for (int axis = 0; axis < 3; ++axis) {
        callback.m_rayDirectionInverse[axis] =
            unit.direction[axis] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / unit.direction[axis];
        callback.m_signs[axis] = callback.m_rayDirectionInverse[axis] < 0.0f ? 1u : 0u;
    }
    callback.m_lambda_max = length;
    _world->broadphase->rayTest(from, to, callback);

    if (!callback.best) {
        return false;
    }
    BoxCollider& collider = *callback.best->collider;
    hit = RaycastHit{unit.GetPoint(callback.distance), callback.normal, callback.distance, &collider,
                     &collider.transform()};
    return true;
}

void Physics::Step() {
    ENGINE_ASSERT(!_stepping, "Physics::Step called from a trigger callback");
    if (_stepping) {
        return;  // a step inside the step would report its contacts twice
    }
    _stepping = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{_stepping};

    Sync();
    std::vector<Contact> contacts;
    CollectContacts(contacts);
    std::sort(contacts.begin(), contacts.end(), [](const Contact& a, const Contact& b) { return a.key < b.key; });

    std::vector<ContactKey> current;
    current.reserve(contacts.size());
    std::vector<Entry> entries;
    auto previous = _previousContacts.begin();
    for (const Contact& contact : contacts) {
        current.push_back(contact.key);
        while (previous != _previousContacts.end() && *previous < contact.key) {
            ++previous;
        }
        if (previous != _previousContacts.end() && *previous == contact.key) {
            continue;
        }
        // The trigger's side hears first; of two triggers, the older one.
        const bool olderIsTrigger = contact.older->trigger;
        const Body& trigger = olderIsTrigger ? *contact.older : *contact.newer;
        const Body& other = olderIsTrigger ? *contact.newer : *contact.older;
        entries.push_back(
            Entry{Ref<BoxCollider>(trigger.collider), Ref<BoxCollider>(other.collider), trigger.epoch, other.epoch});
    }
    _previousContacts = std::move(current);

    for (const Entry& entry : entries) {
        Deliver(entry);
    }
}

std::size_t Physics::colliderCount() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(_bodies.begin(), _bodies.end(), [](const auto& body) { return body != nullptr; }));
}

void Physics::Add(BoxCollider& collider) {
    auto body = std::make_unique<Body>();
    body->collider = &collider;
    body->order = _nextOrder++;
    body->index = _bodies.size();
    body->shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    // Without a margin Bullet's box is exactly the collider's box.
    body->shape->setMargin(0.0f);
    body->object = std::make_unique<btCollisionObject>();
    body->object->setCollisionShape(body->shape.get());
    body->object->setUserPointer(body.get());
    collider._physics = this;
    collider._body = body.get();
    _bodies.push_back(std::move(body));
}

void Physics::Disable(Body& body) noexcept {
    ++body.epoch;
    if (body.inWorld) {
        _world->collisionWorld->removeCollisionObject(body.object.get());
        body.inWorld = false;
    }
}

void Physics::Remove(Body& body) noexcept {
    const bool indexed = body.index < _bodies.size() && _bodies[body.index].get() == &body;
    ENGINE_ASSERT(indexed, "a physics body's slot index is out of step with the body list");
    if (!indexed) {
        const auto found = std::find_if(_bodies.begin(), _bodies.end(),
                                        [&body](const auto& candidate) { return candidate.get() == &body; });
        if (found == _bodies.end()) {
            return;  // not ours: freeing anything here would free the wrong body
        }
        body.index = static_cast<std::size_t>(found - _bodies.begin());
    }
    if (body.inWorld) {
        _world->collisionWorld->removeCollisionObject(body.object.get());
    }
    body.collider->_physics = nullptr;
    body.collider->_body = nullptr;
    // Last: this frees the body.
    _bodies[body.index].reset();
    _hasRemovedBodies = true;
}

void Physics::Sync() {
    if (_hasRemovedBodies) {
        std::erase(_bodies, nullptr);
        for (std::size_t i = 0; i < _bodies.size(); ++i) {
            _bodies[i]->index = i;
        }
        _hasRemovedBodies = false;
    }
    _triggers.clear();
    btCollisionWorld& world = *_world->collisionWorld;
    for (const auto& owned : _bodies) {
        Body& body = *owned;
        const BoxCollider& collider = *body.collider;
        const bool takesPart = collider.isActiveAndEnabled();
        const OrientedBox box = takesPart ? collider.worldBox() : OrientedBox{};
        // A box at a non-finite place would poison the whole tree; it takes part in nothing.
        if (!takesPart || !IsFinite(box)) {
            if (body.inWorld) {
                world.removeCollisionObject(body.object.get());
                body.inWorld = false;
            }
            continue;
        }
        // Only boxes that moved, turned or changed size touch the broadphase.
        if (!body.inWorld || box != body.box) {
            if (box.halfExtents != body.box.halfExtents || !body.inWorld) {
                body.shape->setImplicitShapeDimensions(ToBullet(box.halfExtents));
            }
            body.object->setWorldTransform(btTransform(
                btQuaternion(box.rotation.x, box.rotation.y, box.rotation.z, box.rotation.w), ToBullet(box.center)));
            body.box = box;
            if (body.inWorld) {
                world.updateSingleAabb(body.object.get());
                ++_movesSinceRebalance;
            } else {
                world.addCollisionObject(body.object.get());
                body.inWorld = true;
            }
        }
        body.trigger = collider.isTrigger();
        if (body.trigger) {
            _triggers.push_back(&body);
        }
    }
    // Boxes moved one by one are reinserted where they fit best at that moment; a convoy moving
    // in a line, or a crowd on one spot, turns the tree into a long chain that makes every later
    // move and query slow. Rebuilding it after about as many moves as it has leaves keeps it
    // balanced at a cost per move that does not grow with the crowd.
    btDbvt& tree = _world->broadphase->m_sets[0];
    if (_movesSinceRebalance > 0 && _movesSinceRebalance >= static_cast<std::size_t>(tree.m_leaves)) {
        tree.optimizeTopDown(kBottomUpThreshold);
        _movesSinceRebalance = 0;
    }
}

void Physics::CollectContacts(std::vector<Contact>& contacts) {
    // Every body whose broadphase box meets the query box.
    struct BodiesInBox final : btBroadphaseAabbCallback {
        std::vector<Body*> found;

        bool process(const btBroadphaseProxy* proxy) override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            found.push_back(static_cast<Body*>(object->getUserPointer()));
            return true;
        }
    } query;
    std::vector<Body*>& found = query.found;
    for (Body* trigger : _triggers) {
        found.clear();
        const btBroadphaseProxy* proxy = trigger->object->getBroadphaseHandle();
        _world->broadphase->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, query);
        for (Body* other : found) {
            if (other == trigger || &other->collider->gameObject() == &trigger->collider->gameObject()) {
                continue;
            }
            // Two triggers find each other twice; the older one's query reports the pair.
            if (other->trigger && other->order < trigger->order) {
                continue;
            }
            if (!trigger->box.Overlaps(other->box)) {
                continue;
            }
            const bool triggerIsOlder = trigger->order < other->order;
            Body& older = triggerIsOlder ? *trigger : *other;
            Body& newer = triggerIsOlder ? *other : *trigger;
            contacts.push_back(Contact{ContactKey{older.order, newer.order, older.epoch, newer.epoch}, &older, &newer});
        }
    }
    _triggers.clear();
}

void Physics::Deliver(const Entry& entry) {
    // A callback earlier in this step may have disabled, deactivated or destroyed either side.
    const auto takesPart = [](const Ref<BoxCollider>& collider, std::uint32_t epoch) {
        const BoxCollider* alive = collider.get();
        return alive && alive->_body && alive->_body->epoch == epoch && alive->isActiveAndEnabled();
    };
    if (!takesPart(entry.trigger, entry.triggerEpoch) || !takesPart(entry.other, entry.otherEpoch)) {
        return;
    }

    const auto notify = [this](const Ref<BoxCollider>& receiver, const Ref<BoxCollider>& entered) {
        const BoxCollider* receiving = receiver.get();
        if (!receiving) {
            return;
        }
        // A copy: a callback may add or remove components of its own object.
        std::vector<Ref<Component>> components;
        for (const auto& component : receiving->gameObject().components()) {
            components.emplace_back(component.get());
        }
        for (const Ref<Component>& component : components) {
            Component* alive = component.get();
            BoxCollider* otherCollider = entered.get();
            if (!otherCollider) {
                return;
            }
            if (alive) {
                _scene.InvokeTriggerEnter(*alive, *otherCollider);
            }
        }
    };
    notify(entry.trigger, entry.other);
    notify(entry.other, entry.trigger);
}

}  // namespace engine
