// SPDX-License-Identifier: MIT
#include "engine/physics/Physics.hpp"

#include "engine/core/Assert.hpp"
#include "engine/core/Layer.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/OrientedBox.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <memory>
#include <type_traits>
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

// How many steps in a row a box must stand still before it moves from the movers into the tree.
// Cars that pause for a moment stay movers; the ground, gates and obstacles settle in the tree.
constexpr std::uint32_t kRestingSyncs = 30;
// At most this many boxes settle into the tree in one sync, so a crowd that stops at once costs
// a little over several frames instead of one long frame.
constexpr int kSettlesPerSync = 64;
// The movers are sorted one step at a time while they stay almost in order; past this many
// steps per mover the ones that jumped are sorted apart and merged back.
constexpr std::size_t kShiftsPerMover = 2;
// Rebuilding the tree splits it top-down until this many leaves are left to join.
constexpr int kBottomUpLeaves = 4;

// Bounds a little larger than the box, so that rounding never hides a box from the exact tests.
void PaddedBounds(const OrientedBox& box, Vector3& low, Vector3& high) {
    const Bounds bounds = box.bounds();
    const Vector3 extents = bounds.extents();
    const float largest = std::max(
        {std::abs(box.center.x), std::abs(box.center.y), std::abs(box.center.z), extents.x, extents.y, extents.z});
    const Vector3 pad{1e-3f + largest * 1e-5f};
    low = bounds.center - extents - pad;
    high = bounds.center + extents + pad;
}

bool BoundsMeet(Vector3 lowA, Vector3 highA, Vector3 lowB, Vector3 highB) {
    return lowA.x <= highB.x && lowB.x <= highA.x && lowA.y <= highB.y && lowB.y <= highA.y && lowA.z <= highB.z &&
           lowB.z <= highA.z;
}

// Whether the segment from origin along the unit direction up to length meets the bounds.
bool SegmentMeets(const Ray& ray, float length, Vector3 low, Vector3 high) {
    float enter = 0.0f;
    float leave = length;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        if (direction == 0.0f) {
            if (origin < low[axis] || origin > high[axis]) {
                return false;
            }
            continue;
        }
        float near = (low[axis] - origin) / direction;
        float far = (high[axis] - origin) / direction;
        if (near > far) {
            std::swap(near, far);
        }
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

}  // namespace

// One collider's side in the collision world: in the tree while at rest, among the movers while
// it moves, in neither while it takes part in nothing.
struct Physics::Body {
    enum class Place : std::uint8_t { None, Moving, Resting };

    BoxCollider* collider = nullptr;
    std::uint64_t order = 0;  // creation order, which orders trigger enters
    std::uint32_t epoch = 0;  // counts the times it stopped taking part
    std::size_t index = 0;    // slot in Physics::_bodies
    OrientedBox box;          // as of the last sync
    Vector3 low{0.0f};        // padded bounds of box
    Vector3 high{0.0f};
    Place place = Place::None;
    bool trigger = false;            // as of the last sync
    bool settledInStep = false;      // settled in the sync under way
    std::uint32_t stillSyncs = 0;    // steps in a row it stood still
    std::uint32_t shapeChanges = 0;  // the collider's count as of the last sync
    std::uint64_t stamp = 0;         // its transform's world stamp as of the last sync
    std::size_t slot = 0;            // in Physics::_movers while moving
    btDbvtNode* leaf = nullptr;      // in the tree while resting
    bool leafIsTrigger = false;      // the leaf is in the tree of triggers
    // A resting partner, and where in the partner's own list the entry naming this body stands,
    // so that either side leaves the other's list at once: a finish with thousands of cars at rest
    // in it would otherwise search its list for every car taken away.
    struct Partner {
        Body* body = nullptr;
        std::size_t mirror = 0;
    };
    // Resting bodies it overlaps, one of the two a trigger, while it rests too: a pair of still
    // boxes is found once when the second one settles and kept until either moves again. Made on
    // the first pair only: most cars never have one, and a car's weight counts in thousands.
    std::unique_ptr<std::vector<Partner>> restingPartners;

    std::vector<Partner>& Partners() {
        if (!restingPartners) {
            restingPartners = std::make_unique<std::vector<Partner>>();
        }
        return *restingPartners;
    }

    static void Pair(Body& a, Body& b) {
        std::vector<Partner>& ofA = a.Partners();
        std::vector<Partner>& ofB = b.Partners();
        ofA.push_back(Partner{&b, ofB.size()});
        ofB.push_back(Partner{&a, ofA.size() - 1});
    }

    // Takes the entry at `at` out of this body's list; the last entry takes its place.
    void DropPartner(std::size_t at) noexcept {
        std::vector<Partner>& mine = *restingPartners;
        if (at + 1 != mine.size()) {
            mine[at] = mine.back();
            (*mine[at].body->restingPartners)[mine[at].mirror].mirror = at;
        }
        mine.pop_back();
    }
};

// A moving body with a copy of its bounds, so that a query reads the list front to back.
struct Physics::Mover {
    Vector3 low{0.0f};
    Vector3 high{0.0f};
    Body* body = nullptr;  // null for one that left since the last sync
};

// Bullet's bounding-volume tree, used for boxes at rest only: a box is put in once it has settled
// and taken out when it moves again, so the tree is neither re-sorted nor rebuilt every frame.
// Triggers at rest have a tree of their own, so that a crowd of cars settling on one spot looks
// only among the triggers for what it pairs with, never through thousands of cars beside it.
struct Physics::Tree {
    btDbvt boxes;
    btDbvt triggers;
    std::size_t settledSinceRebuild[2] = {0, 0};
    btAlignedObjectArray<const btDbvtNode*> rayStack;

    btDbvt& Of(bool trigger) { return trigger ? triggers : boxes; }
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
// A resting one is a pair of still boxes that the step's sync found, kept apart from the next
// step's comparison because it is kept among the bodies' resting partners instead.
struct Physics::Contact {
    ContactKey key;
    Body* older = nullptr;
    Body* newer = nullptr;
    bool resting = false;
};

// An entry to deliver. Callbacks may destroy anything, so it holds weak references only.
struct Physics::Entry {
    Ref<BoxCollider> trigger;
    Ref<BoxCollider> other;
    std::uint32_t triggerEpoch = 0;
    std::uint32_t otherEpoch = 0;
};

Physics::Physics(Scene& scene) : _scene(scene), _tree(std::make_unique<Tree>()) {
    _scene.AddFrameStep(FramePhase::Physics, [this] { Step(); });
}

Physics::~Physics() {
    for (const auto& body : _bodies) {
        if (body) {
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
    Sync(SyncKind::BetweenSteps);
    const btDbvtNode* const roots[2] = {_tree->boxes.m_root, _tree->triggers.m_root};
    if (!roots[0] && !roots[1] && _movers.empty()) {
        return false;
    }

    // The candidate segment runs a little past the limit so that a face exactly at the limit is
    // still offered to the exact box test, which applies the limit itself. An endless ray ends
    // just past the far corner of everything in the world.
    Vector3 low = _moversLow;
    Vector3 high = _moversHigh;
    bool anyBounds = !_movers.empty();
    for (const btDbvtNode* root : roots) {
        if (!root) {
            continue;
        }
        const Vector3 treeLow{root->volume.Mins().x(), root->volume.Mins().y(), root->volume.Mins().z()};
        const Vector3 treeHigh{root->volume.Maxs().x(), root->volume.Maxs().y(), root->volume.Maxs().z()};
        low = anyBounds ? glm::min(low, treeLow) : treeLow;
        high = anyBounds ? glm::max(high, treeHigh) : treeHigh;
        anyBounds = true;
    }
    Vector3 farCorner{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        farCorner[axis] = std::max(std::abs(unit.origin[axis] - low[axis]), std::abs(high[axis] - unit.origin[axis]));
    }
    const float length = std::min(maxDistance, glm::length(farCorner)) + 1.0f;

    Body* best = nullptr;
    float distance = 0.0f;
    Vector3 normal{0.0f};
    const auto consider = [&](Body* body) {
        if (body->collider->gameObject().layer() == Layer::IgnoreRaycast) {
            return;
        }
        float candidate = 0.0f;
        Vector3 candidateNormal{0.0f};
        if (!body->box.Raycast(unit, maxDistance, candidate, candidateNormal)) {
            return;
        }
        // Equal distances go to the older collider, so the answer never depends on where a box is kept.
        if (!best || candidate < distance || (candidate == distance && body->order < best->order)) {
            best = body;
            distance = candidate;
            normal = candidateNormal;
        }
    };

    for (int which = 0; which < 2; ++which) {
        const btDbvtNode* root = roots[which];
        if (!root) {
            continue;
        }
        struct TreeHits final : btDbvt::ICollide {
            using btDbvt::ICollide::Process;
            const decltype(consider)* found = nullptr;
            void Process(const btDbvtNode* leaf) override { (*found)(static_cast<Body*>(leaf->data)); }
        } treeHits;
        treeHits.found = &consider;
        btVector3 inverse;
        unsigned signs[3];
        for (int axis = 0; axis < 3; ++axis) {
            inverse[axis] = unit.direction[axis] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / unit.direction[axis];
            signs[axis] = inverse[axis] < 0.0f ? 1u : 0u;
        }
        const btVector3 none(0.0f, 0.0f, 0.0f);
        _tree->Of(which == 1)
            .rayTestInternal(root, ToBullet(unit.origin), ToBullet(unit.GetPoint(length)), inverse, signs, length, none,
                             none, _tree->rayStack, treeHits);
    }

    // Only movers whose low end lies within reach of the segment's stretch along the sort axis.
    const float end = unit.GetPoint(length)[_axis];
    const float from = std::min(unit.origin[_axis], end) - _moverReach;
    const float to = std::max(unit.origin[_axis], end);
    const auto first = std::lower_bound(_movers.begin(), _movers.end(), from,
                                        [this](const Mover& mover, float key) { return mover.low[_axis] < key; });
    for (auto mover = first; mover != _movers.end() && mover->low[_axis] <= to; ++mover) {
        if (mover->body && SegmentMeets(unit, length, mover->low, mover->high)) {
            consider(mover->body);
        }
    }

    if (!best) {
        return false;
    }
    BoxCollider& collider = *best->collider;
    hit = RaycastHit{unit.GetPoint(distance), normal, distance, &collider, &collider.transform()};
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

    Sync(SyncKind::Frame);
    std::vector<Contact> contacts = std::move(_freshRestingContacts);
    _freshRestingContacts.clear();
    CollectContacts(contacts);
    std::sort(contacts.begin(), contacts.end(), [](const Contact& a, const Contact& b) { return a.key < b.key; });
    // Pairs of still boxes that held in the previous step and broke up since, one of them having
    // moved: found again now among the moving pairs, they are no new entry.
    std::sort(_wokenContacts.begin(), _wokenContacts.end());

    std::vector<ContactKey> current;
    current.reserve(contacts.size());
    std::vector<Entry> entries;
    auto previous = _previousContacts.begin();
    auto woken = _wokenContacts.begin();
    for (const Contact& contact : contacts) {
        if (!contact.resting) {
            current.push_back(contact.key);
        }
        while (previous != _previousContacts.end() && *previous < contact.key) {
            ++previous;
        }
        while (woken != _wokenContacts.end() && *woken < contact.key) {
            ++woken;
        }
        if ((previous != _previousContacts.end() && *previous == contact.key) ||
            (woken != _wokenContacts.end() && *woken == contact.key)) {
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
    _wokenContacts.clear();

    for (const Entry& entry : entries) {
        Deliver(entry);
    }
}

std::size_t Physics::colliderCount() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(_bodies.begin(), _bodies.end(), [](const auto& body) { return body != nullptr; }));
}

void Physics::Add(BoxCollider& collider) {
    // Nothing else until the next sync, which puts the body among the movers with one append:
    // a gate that adds thousands of cars in one frame pays no tree insertion for them.
    auto body = std::make_unique<Body>();
    body->collider = &collider;
    body->order = _nextOrder++;
    body->index = _bodies.size();
    collider._physics = this;
    collider._body = body.get();
    _bodies.push_back(std::move(body));
}

void Physics::LeaveTree(Body& body) noexcept {
    _tree->Of(body.leafIsTrigger).remove(body.leaf);
    body.leaf = nullptr;
    if (body.restingPartners) {
        for (const Body::Partner& entry : *body.restingPartners) {
            Body* partner = entry.body;
            partner->DropPartner(entry.mirror);
            const bool older = body.order < partner->order;
            const Body& first = older ? body : *partner;
            const Body& second = older ? *partner : body;
            _wokenContacts.push_back(ContactKey{first.order, second.order, first.epoch, second.epoch});
        }
        body.restingPartners.reset();
    }
    body.place = Body::Place::None;
}

void Physics::Leave(Body& body) noexcept {
    if (body.place == Body::Place::Resting) {
        LeaveTree(body);
    } else if (body.place == Body::Place::Moving) {
        _movers[body.slot].body = nullptr;
        _hasMoverGaps = true;
    }
    body.place = Body::Place::None;
    body.stillSyncs = 0;
}

void Physics::Disable(Body& body) noexcept {
    Leave(body);
    ++body.epoch;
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
    Leave(body);
    body.collider->_physics = nullptr;
    body.collider->_body = nullptr;
    // Last: this frees the body.
    _bodies[body.index].reset();
    _hasRemovedBodies = true;
}

void Physics::Sync(SyncKind kind) {
    if (_hasRemovedBodies) {
        std::erase(_bodies, nullptr);
        for (std::size_t i = 0; i < _bodies.size(); ++i) {
            _bodies[i]->index = i;
        }
        _hasRemovedBodies = false;
    }
    const bool frame = kind == SyncKind::Frame;
    if (frame) {
        _triggers.clear();
    }
    bool moversChanged = false;
    int settled = 0;
    for (const auto& owned : _bodies) {
        Body& body = *owned;
        const BoxCollider& collider = *body.collider;
        const bool takesPart = collider.isActiveAndEnabled();
        if (!frame) {
            // Between two steps only what changed since is brought up to date: a box whose
            // transform and shape are as they were stands where the step left it.
            if (takesPart && body.place != Body::Place::None && body.stamp == collider.transform().worldStamp() &&
                body.shapeChanges == collider._shapeChanges) {
                continue;
            }
        }
        // A box at rest that neither moved nor changed stays where it is, pairs and all.
        if (frame && takesPart && body.place == Body::Place::Resting &&
            body.stamp == collider.transform().worldStamp() && body.shapeChanges == collider._shapeChanges &&
            body.trigger == collider.isTrigger()) {
            if (body.trigger) {
                _triggers.push_back(&body);
            }
            continue;
        }
        const OrientedBox box = takesPart ? collider.worldBox() : OrientedBox{};
        // A box at a non-finite place would poison every query; it takes part in nothing.
        if (!takesPart || !IsFinite(box)) {
            Leave(body);
            continue;
        }
        body.stamp = collider.transform().worldStamp();
        body.shapeChanges = collider._shapeChanges;
        // A box at rest that became or stopped being a trigger pairs anew: it moves again.
        const bool triggerChanged = frame && body.place == Body::Place::Resting && body.trigger != collider.isTrigger();
        if (body.place == Body::Place::None || box != body.box || triggerChanged) {
            body.box = box;
            PaddedBounds(box, body.low, body.high);
            body.stillSyncs = 0;
            if (body.place == Body::Place::Resting) {
                LeaveTree(body);
            }
            if (body.place == Body::Place::Moving) {
                _movers[body.slot].low = body.low;
                _movers[body.slot].high = body.high;
            } else {
                body.slot = _movers.size();
                _movers.push_back(Mover{body.low, body.high, &body});
                body.place = Body::Place::Moving;
            }
            moversChanged = true;
        } else if (frame && body.place == Body::Place::Moving && ++body.stillSyncs >= kRestingSyncs &&
                   settled < kSettlesPerSync) {
            _movers[body.slot].body = nullptr;
            _hasMoverGaps = true;
            body.leafIsTrigger = collider.isTrigger();
            body.leaf = _tree->Of(body.leafIsTrigger)
                            .insert(btDbvtVolume::FromMM(ToBullet(body.low), ToBullet(body.high)), &body);
            ++_tree->settledSinceRebuild[body.leafIsTrigger ? 1 : 0];
            body.place = Body::Place::Resting;
            body.settledInStep = true;
            _settledThisSync.push_back(&body);
            ++settled;
        }
        if (frame) {
            body.trigger = collider.isTrigger();
            if (body.trigger) {
                _triggers.push_back(&body);
            }
        }
    }
    // Movers before this one still know their slot.
    std::size_t staleFrom = _movers.size();
    if (_hasMoverGaps) {
        const auto gap = std::find_if(_movers.begin(), _movers.end(), [](const Mover& mover) { return !mover.body; });
        staleFrom = static_cast<std::size_t>(gap - _movers.begin());
        std::erase_if(_movers, [](const Mover& mover) { return mover.body == nullptr; });
        _hasMoverGaps = false;
        moversChanged = true;
    }
    if (moversChanged) {
        SortMovers(staleFrom);
    }
    // Boxes that settled one by one sit where they fitted at that moment, and a crowd standing on
    // one spot piles onto one branch. Rebuilt whenever the tree has grown by a quarter since it was
    // last built, the tree stays balanced at a cost per settled box that does not grow with it.
    for (int which = 0; which < 2; ++which) {
        btDbvt& tree = _tree->Of(which == 1);
        std::size_t& grown = _tree->settledSinceRebuild[which];
        if (settled > 0 && grown > 0 && grown * 4 >= static_cast<std::size_t>(tree.m_leaves)) {
            // Split top-down to the last few leaves: Bullet's default joins the last 128 bottom
            // up, which costs the square of that for every 128 leaves and was most of an arrival.
            tree.optimizeTopDown(kBottomUpLeaves);
            grown = 0;
        }
    }
    PairSettled();
}

void Physics::PairSettled() {
    for (Body* settledBody : _settledThisSync) {
        Body& body = *settledBody;
        // A box that is no trigger pairs only with triggers.
        ForEachResting(body.low, body.high, !body.trigger, [&](Body* other) {
            if (other == &body || (!body.trigger && !other->trigger) ||
                &other->collider->gameObject() == &body.collider->gameObject()) {
                return;
            }
            // Two boxes that settled in the same sync pair once, when the newer one looks.
            if (other->settledInStep && other->order > body.order) {
                return;
            }
            if (!body.box.Overlaps(other->box)) {
                return;
            }
            Body::Pair(body, *other);
            const bool bodyIsOlder = body.order < other->order;
            Body& older = bodyIsOlder ? body : *other;
            Body& newer = bodyIsOlder ? *other : body;
            const ContactKey key{older.order, newer.order, older.epoch, newer.epoch};
            // Almost always the pair held while one of them still moved; if not, it is an entry.
            if (!std::binary_search(_previousContacts.begin(), _previousContacts.end(), key)) {
                _freshRestingContacts.push_back(Contact{key, &older, &newer, true});
            }
        });
    }
    for (Body* body : _settledThisSync) {
        body->settledInStep = false;
    }
    _settledThisSync.clear();
}

void Physics::SortMovers(std::size_t staleFrom) {
    if (_movers.empty()) {
        _moverReach = 0.0f;
        return;
    }
    // Sorted along the axis on which the movers spread the most: along the road for a convoy.
    Vector3 lowest = _movers.front().low;
    Vector3 highest = _movers.front().high;
    Vector3 reach{0.0f};
    for (const Mover& mover : _movers) {
        lowest = glm::min(lowest, mover.low);
        highest = glm::max(highest, mover.high);
        reach = glm::max(reach, mover.high - mover.low);
    }
    const Vector3 spread = highest - lowest;
    int widest = 0;
    for (int axis = 1; axis < 3; ++axis) {
        if (spread[axis] > spread[widest]) {
            widest = axis;
        }
    }
    const auto byLow = [axis = widest](const Mover& a, const Mover& b) { return a.low[axis] < b.low[axis]; };
    // Switching back and forth between two axes of about the same spread would sort in full each time.
    if (widest != _axis && spread[widest] > 2.0f * spread[_axis]) {
        _axis = widest;
        std::sort(_movers.begin(), _movers.end(), byLow);
        staleFrom = 0;
    } else {
        // Movers that drove on together are still in order, or nearly: sorted one step at a time.
        const int axis = _axis;
        const std::size_t budget = kShiftsPerMover * _movers.size();
        std::size_t shifts = 0;
        for (std::size_t i = 1; i < _movers.size() && shifts <= budget; ++i) {
            if (!(_movers[i].low[axis] < _movers[i - 1].low[axis])) {
                continue;
            }
            const Mover moving = _movers[i];
            std::size_t j = i;
            while (j > 0 && moving.low[axis] < _movers[j - 1].low[axis]) {
                _movers[j] = _movers[j - 1];
                --j;
                ++shifts;
            }
            _movers[j] = moving;
            staleFrom = std::min(staleFrom, j);
        }
        if (shifts > budget) {
            SortAfterJumps();
            staleFrom = 0;
        }
    }
    for (std::size_t i = staleFrom; i < _movers.size(); ++i) {
        _movers[i].body->slot = i;
    }
    _moverReach = reach[_axis];
    _moversLow = lowest;
    _moversHigh = highest;
}

void Physics::SortAfterJumps() {
    // A few movers jumped far (a car put back at the start of the road) while the rest kept their
    // order: the rest are kept as they are, those that jumped are sorted on their own and merged
    // back. Cars that jumped back are found from the front, cars that jumped ahead from the back.
    const int axis = _axis;
    const auto byLow = [axis](const Mover& a, const Mover& b) { return a.low[axis] < b.low[axis]; };
    const std::size_t fewJumps = _movers.size() / 8;
    std::vector<Mover> kept;
    std::vector<Mover> jumped;
    kept.reserve(_movers.size());
    for (const Mover& mover : _movers) {
        (kept.empty() || !byLow(mover, kept.back()) ? kept : jumped).push_back(mover);
    }
    if (jumped.size() > fewJumps) {
        kept.clear();
        jumped.clear();
        for (auto mover = _movers.rbegin(); mover != _movers.rend(); ++mover) {
            (kept.empty() || !byLow(kept.back(), *mover) ? kept : jumped).push_back(*mover);
        }
        std::reverse(kept.begin(), kept.end());
    }
    if (jumped.size() > fewJumps) {
        std::sort(_movers.begin(), _movers.end(), byLow);  // no order left to keep
        return;
    }
    std::sort(jumped.begin(), jumped.end(), byLow);
    std::merge(kept.begin(), kept.end(), jumped.begin(), jumped.end(), _movers.begin(), byLow);
}

template <typename Found>
void Physics::ForEachResting(Vector3 low, Vector3 high, bool triggersOnly, Found&& found) {
    struct TreeHits final : btDbvt::ICollide {
        using btDbvt::ICollide::Process;
        std::remove_reference_t<Found>* found = nullptr;
        void Process(const btDbvtNode* leaf) override { (*found)(static_cast<Body*>(leaf->data)); }
    } treeHits;
    treeHits.found = &found;
    const btDbvtVolume bounds = btDbvtVolume::FromMM(ToBullet(low), ToBullet(high));
    for (btDbvt* tree : {&_tree->boxes, &_tree->triggers}) {
        if (tree->m_root && (!triggersOnly || tree == &_tree->triggers)) {
            tree->collideTV(tree->m_root, bounds, treeHits);
        }
    }
}

template <typename Found>
void Physics::ForEachMoving(Vector3 low, Vector3 high, Found&& found) {
    // A mover meets the bounds only if its low end lies within its length below them.
    const float from = low[_axis] - _moverReach;
    const float to = high[_axis];
    const auto first = std::lower_bound(_movers.begin(), _movers.end(), from,
                                        [this](const Mover& mover, float key) { return mover.low[_axis] < key; });
    for (auto mover = first; mover != _movers.end() && mover->low[_axis] <= to; ++mover) {
        if (mover->body && BoundsMeet(low, high, mover->low, mover->high)) {
            found(mover->body);
        }
    }
}

void Physics::CollectContacts(std::vector<Contact>& contacts) {
    for (Body* trigger : _triggers) {
        const auto consider = [&](Body* other) {
            if (other == trigger || &other->collider->gameObject() == &trigger->collider->gameObject()) {
                return;
            }
            // Two triggers find each other twice; the older one's query reports the pair.
            if (other->trigger && other->order < trigger->order) {
                return;
            }
            if (!trigger->box.Overlaps(other->box)) {
                return;
            }
            const bool triggerIsOlder = trigger->order < other->order;
            Body& older = triggerIsOlder ? *trigger : *other;
            Body& newer = triggerIsOlder ? *other : *trigger;
            contacts.push_back(Contact{ContactKey{older.order, newer.order, older.epoch, newer.epoch}, &older, &newer});
        };
        // A trigger at rest meets the boxes at rest through its resting partners, kept from when
        // the later of the two settled: it only looks among the movers.
        if (trigger->place != Body::Place::Resting) {
            ForEachResting(trigger->low, trigger->high, false, consider);
        }
        if (BoundsMeet(trigger->low, trigger->high, _moversLow, _moversHigh)) {
            ForEachMoving(trigger->low, trigger->high, consider);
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
