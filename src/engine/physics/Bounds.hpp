// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

namespace engine {

// A world axis-aligned box, as colliders report their extent to gameplay code (spawn checks,
// camera framing).
struct Bounds {
    Vector3 center{0.0f};
    Vector3 size{0.0f};

    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }
    // Points on the surface count as inside.
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
};

}  // namespace engine
