// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

namespace engine {

class BoxCollider;
class Transform;

// What a ray cast found: where, the surface's outward normal there, how far along the ray, and
// which collider. The pointers are valid for the frame of the cast.
struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    BoxCollider* collider = nullptr;
    Transform* transform = nullptr;
};

}  // namespace engine
