// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ray.hpp"
#include "engine/physics/Bounds.hpp"
#include "engine/physics/OrientedBox.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/scene/Component.hpp"

#include <cstdint>

namespace engine {

// A box that ray casts hit and trigger volumes react to: the ground, obstacles, gates, coins,
// cars. Centre and size are in the object's local space, so the transform's scale scales the box.
// It joins its scene's physics when awake and leaves it when destroyed; while disabled or on an
// inactive object it takes part in nothing.
class BoxCollider final : public Component {
public:
    // The largest size on any axis, and the furthest a centre may stand from its object, in the
    // object's own units: a box this large already covers the whole road.
    static constexpr float kMaxExtent = 1'000.0f;
    // The same in the world, once the scales and offsets of every parent are applied: objects
    // nested in scaled objects multiply their scales, and past this the physics world breaks.
    static constexpr float kMaxWorldExtent = 100'000.0f;

    BoxCollider() = default;
    ~BoxCollider() override;

    Vector3 center() const noexcept { return _center; }
    void SetCenter(Vector3 center) noexcept {
        _center = center;
        ++_shapeChanges;
    }
    Vector3 size() const noexcept { return _size; }
    void SetSize(Vector3 size) noexcept {
        _size = size;
        ++_shapeChanges;
    }
    // A trigger reports what enters it and blocks nothing.
    bool isTrigger() const noexcept { return _isTrigger; }
    void SetIsTrigger(bool isTrigger) noexcept { _isTrigger = isTrigger; }

    // The box in the world as its transform places it now.
    OrientedBox worldBox() const;
    // World axis-aligned bounds of the box.
    Bounds bounds() const;

    // Casts against this collider alone, whatever its layer; misses while it takes part in nothing.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Physics::kInfinity);

    void Deserialize(SettingsReader& settings) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics;

    void LeavePhysics() noexcept;

    Vector3 _center{0.0f};
    Vector3 _size{1.0f};
    bool _isTrigger = false;
    // Counts changes of centre and size, which move the box without touching the transform.
    std::uint32_t _shapeChanges = 0;
    Physics* _physics = nullptr;
    Physics::Body* _body = nullptr;
};

}  // namespace engine
