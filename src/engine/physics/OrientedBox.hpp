// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ray.hpp"
#include "engine/physics/Bounds.hpp"

namespace engine {

// A box collider as it stands in the world: centre, rotation and half extents in world units.
// The exact tests behind ray casts and trigger overlaps, so a turned gate or a scaled obstacle
// is hit where it is drawn and not where its axis-aligned bounds reach.
struct OrientedBox {
    Vector3 center{0.0f};
    Quaternion rotation = IdentityRotation();
    Vector3 halfExtents{0.5f};

    bool operator==(const OrientedBox&) const = default;

    Bounds bounds() const;

    // Boxes that only touch count as overlapping.
    bool Overlaps(const OrientedBox& other) const;

    // The ray's direction must be normalised. A ray that starts inside the box does not hit it,
    // so a cast from inside a volume finds what lies beyond.
    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const;
};

}  // namespace engine
