// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

namespace Pellworth {

// What a box collider covers of the ground, seen from above: a turned rectangle in (x, z).
struct GroundBox {
    engine::Vector2 centre{0.0f};
    engine::Vector2 across{1.0f, 0.0f};  // the box's own x axis on the ground, unit length
    engine::Vector2 along{0.0f, 1.0f};   // its z axis, unit length
    engine::Vector2 half{0.5f};          // half extents along those axes

    // The box of a template's collider (centre and size in the template's own frame) placed at a
    // level record's position and turned by its rotation about the up axis.
    static GroundBox Placed(engine::Vector3 localCentre, engine::Vector3 localSize, engine::Vector3 position,
                            engine::Quaternion rotation);

    // Whether a point lies within margin of the box.
    bool Contains(engine::Vector2 point, float margin) const;
    // Whether the segment from a to b comes within margin of the box.
    bool Crosses(engine::Vector2 a, engine::Vector2 b, float margin) const;
    // How near the segment from a to b comes to the box; 0 when it touches or crosses it.
    float Distance(engine::Vector2 a, engine::Vector2 b) const;
};

}  // namespace Pellworth
