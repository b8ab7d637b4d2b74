/*
 * Reduces a box in space to a rectangle on the ground and tests points and segments against it.
 * Placed builds the centre, axes and half extents; Contains and Crosses project their input onto
 * those axes, so that both compare plain coordinates with the half extents.
 */
#include "run/GroundBox.hpp"

#include <algorithm>
#include <cmath>

namespace Pellworth {

namespace {

using engine::Vector2;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// Returns zero for a direction that is almost vertical, which Placed takes as having no ground
// direction.
Vector2 OnGround(engine::Vector3 direction) {
    const Vector2 flat{direction.x, direction.z};
    const float length = std::hypot(flat.x, flat.y);
    return length > 1e-6f ? flat / length : Vector2{0.0f, 0.0f};
}

}  // namespace

GroundBox GroundBox::Placed(engine::Vector3 localCentre, engine::Vector3 localSize, engine::Vector3 position,
                            engine::Quaternion rotation) {
    GroundBox box;
    box.across = OnGround(rotation * engine::kRight);
    box.along = OnGround(rotation * engine::kForward);
    // A box tipped on its side still covers the ground; fall back to the world axes then.
    if (box.across == Vector2{0.0f, 0.0f} || box.along == Vector2{0.0f, 0.0f}) {
        // Both axes are replaced together, so they stay perpendicular.
        box.across = {1.0f, 0.0f};
        box.along = {0.0f, 1.0f};
    }
    const engine::Vector3 offset = rotation * localCentre;
    box.centre = {position.x + offset.x, position.z + offset.z};
    box.half = {std::abs(localSize.x) * 0.5f, std::abs(localSize.z) * 0.5f};
    return box;
}

bool GroundBox::Contains(Vector2 point, float margin) const {
    const Vector2 local{Dot(point - centre, across), Dot(point - centre, along)};
    return std::abs(local.x) <= half.x + margin && std::abs(local.y) <= half.y + margin;
}

bool GroundBox::Crosses(Vector2 a, Vector2 b, float margin) const {
    // The segment against the grown box in the box's own frame: the slab test.
    const Vector2 start{Dot(a - centre, across), Dot(a - centre, along)};
    const Vector2 delta{Dot(b - a, across), Dot(b - a, along)};
    const Vector2 reach = half + Vector2{margin, margin};
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        const float from = start[axis];
        const float step = delta[axis];
        // A segment parallel to this pair of sides would divide by almost zero. It either lies
        // outside them for its whole length or leaves the other axis to decide.
        if (std::abs(step) < 1e-9f) {
            if (std::abs(from) > reach[axis]) {
                return false;
            }
            continue;
        }
        // For a reach of 1, a start of -3 and a step of 4, the segment is between the sides from t
        // = 0.5 to t = 1.
        float t0 = (-reach[axis] - from) / step;
        float t1 = (reach[axis] - from) / step;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

}  // namespace Pellworth
