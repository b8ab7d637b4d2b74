// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

#include <cmath>

namespace Pellworth {

// A place on the field seen from above, in (x, z), as the solver's routes and measures use it.
class GroundPoint {
public:
    static engine::Vector2 Of(const engine::Vector3& position) { return {position.x, position.z}; }

    static float Distance(engine::Vector2 a, engine::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

    // The unit step from one point towards another; straight up the field when they meet.
    static engine::Vector2 Direction(engine::Vector2 from, engine::Vector2 to) {
        const engine::Vector2 delta = to - from;
        const float length = std::hypot(delta.x, delta.y);
        return length > 1e-4f ? delta / length : engine::Vector2{0.0f, 1.0f};
    }
};

}  // namespace Pellworth
