// SPDX-License-Identifier: MIT
#include "engine/physics/BoxCollider.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"

#include <fmt/format.h>

namespace engine {

namespace {

// False for a NaN too.
bool AllWithin(Vector3 v, float low, float high) {
    return v.x >= low && v.x <= high && v.y >= low && v.y <= high && v.z >= low && v.z <= high;
}

}  // namespace

BoxCollider::~BoxCollider() { LeavePhysics(); }

OrientedBox BoxCollider::worldBox() const {
    const Transform& placement = transform();
    // The absolute value keeps half extents positive under a mirroring scale: size 2 with scale -3
    // gives 3.
    return OrientedBox{placement.TransformPoint(_center), placement.rotation(),
                       glm::abs(_size * placement.lossyScale()) * 0.5f};
}

Bounds BoxCollider::bounds() const { return worldBox().bounds(); }

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    Ray unit;
    // Written as a negated comparison so that a NaN distance is refused along with a negative one.
    // On each failing path the caller's hit is left unchanged.
    if (!isActiveAndEnabled() || !(maxDistance >= 0.0f) || !Physics::Normalized(ray, unit)) {
        return false;
    }
    float distance = 0.0f;
    Vector3 normal{0.0f};
    // The cast uses the normalized ray, so the distance does not depend on the length of the
    // caller's direction vector.
    if (!worldBox().Raycast(unit, maxDistance, distance, normal)) {
        return false;
    }
    hit = RaycastHit{unit.GetPoint(distance), normal, distance, this, &transform()};
    return true;
}

void BoxCollider::Deserialize(SettingsReader& settings) {
    settings.Read("center", _center);
    settings.Read("size", _size);
    if (!AllWithin(_center, -kMaxExtent, kMaxExtent)) {
        settings.Fail("center", fmt::format("a centre [x, y, z], each from {} to {}", -kMaxExtent, kMaxExtent));
    }
    // Zero is allowed, so a box may be flat on an axis.
    if (!AllWithin(_size, 0.0f, kMaxExtent)) {
        settings.Fail("size", fmt::format("a size [x, y, z] from 0 to {} on every axis", kMaxExtent));
    }
    // The tree is placed by now, so the box stands where its template puts it.
    const OrientedBox box = worldBox();
    // The limits above apply to the local values; this one applies after the parents' scale and
    // placement, which can push a small box far out. Half extents are doubled to compare the full
    // size.
    if (!AllWithin(box.center, -kMaxWorldExtent, kMaxWorldExtent) ||
        !AllWithin(box.halfExtents * 2.0f, 0.0f, kMaxWorldExtent)) {
        settings.Fail("size", fmt::format("a box within {} units of the world's centre and at most as large, once "
                                          "its object's parents scale and place it",
                                          kMaxWorldExtent));
    }
    settings.Read("isTrigger", _isTrigger);
    ++_shapeChanges;
}

void BoxCollider::Awake() { Physics::Of(gameObject().scene()).Add(*this); }

void BoxCollider::OnDisable() {
    // Taking part again later must count as a fresh entry into any trigger it still overlaps.
    if (_physics && _body) {
        _physics->Disable(*_body);
    }
}

void BoxCollider::OnDestroy() { LeavePhysics(); }

void BoxCollider::LeavePhysics() noexcept {
    if (_physics && _body) {
        _physics->Remove(*_body);
    }
    // Clearing both pointers makes a second call do nothing, which matters because OnDestroy and
    // the destructor both come here.
    _physics = nullptr;
    _body = nullptr;
}

}  // namespace engine
