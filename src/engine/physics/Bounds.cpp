// SPDX-License-Identifier: MIT
#include "engine/physics/Bounds.hpp"

namespace engine {

// Tests points and other boxes against the low and high corners derived from centre and size, one
// axis at a time.
bool Bounds::Contains(Vector3 point) const {
    const Vector3 low = min();
    const Vector3 high = max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
           point.z <= high.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 low = min();
    const Vector3 high = max();
    const Vector3 otherLow = other.min();
    const Vector3 otherHigh = other.max();
    // Boxes overlap only if their ranges meet on all three axes. Touching counts: 0 to 1 and 1 to
    // 2 meet at 1.
    return low.x <= otherHigh.x && otherLow.x <= high.x && low.y <= otherHigh.y && otherLow.y <= high.y &&
           low.z <= otherHigh.z && otherLow.z <= high.z;
}

}  // namespace engine
