// SPDX-License-Identifier: MIT
#include "run/GroundBox.hpp"

#include <algorithm>
#include <cmath>

namespace Pellworth {

namespace {

using engine::Vector2;

// With a unit axis as b, this is how far a reaches along that axis in world units. Contains,
// Crosses and Distance use it in pairs, across then along, to turn a world point into the box's
// own frame.
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

Vector2 OnGround(engine::Vector3 direction) {
    const Vector2 flat{direction.x, direction.z};
    const float length = std::hypot(flat.x, flat.y);
    // A direction that points straight up or down leaves nothing on the ground to normalise. The
    // zero vector stands for that case, and Placed tests for it exactly.
    return length > 1e-6f ? flat / length : Vector2{0.0f, 0.0f};
}

float DistanceToSegment(Vector2 point, Vector2 a, Vector2 b) {
    const Vector2 delta = b - a;
    const float lengthSquared = Dot(delta, delta);
    // t is the place on the segment nearest the point, held between its ends. For point (3, 4) and
    // a segment from (0, 0) to (10, 0), t is 30 / 100 = 0.3, the closest place (3, 0) and the
    // distance 4. A segment with no length takes t = 0, which avoids dividing by zero.
    const float t = lengthSquared > 1e-12f ? std::clamp(Dot(point - a, delta) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    const Vector2 closest = a + delta * t;
    return std::hypot(point.x - closest.x, point.y - closest.y);
}

}  // namespace

GroundBox GroundBox::Placed(engine::Vector3 localCentre, engine::Vector3 localSize, engine::Vector3 position,
                            engine::Quaternion rotation) {
    GroundBox box;
    box.across = OnGround(rotation * engine::kRight);
    box.along = OnGround(rotation * engine::kForward);
    // A box tipped on its side still covers the ground; fall back to the world axes then.
    if (box.across == Vector2{0.0f, 0.0f} || box.along == Vector2{0.0f, 0.0f}) {
        // Both axes are replaced together, so the pair stays perpendicular.
        box.across = {1.0f, 0.0f};
        box.along = {0.0f, 1.0f};
    }
    // The collider's centre is given in the template's frame, so it has to turn with the box
    // before it is added to the position.
    const engine::Vector3 offset = rotation * localCentre;
    box.centre = {position.x + offset.x, position.z + offset.z};
    box.half = {std::abs(localSize.x) * 0.5f, std::abs(localSize.z) * 0.5f};
    return box;
}

bool GroundBox::Contains(Vector2 point, float margin) const {
    const Vector2 local{Dot(point - centre, across), Dot(point - centre, along)};
    // The margin widens each axis by itself, so the grown box keeps square corners. Off a corner,
    // a point up to about 1.41 margins away still counts.
    return std::abs(local.x) <= half.x + margin && std::abs(local.y) <= half.y + margin;
}

bool GroundBox::Crosses(Vector2 a, Vector2 b, float margin) const {
    // The segment against the grown box in the box's own frame: the slab test.
    const Vector2 start{Dot(a - centre, across), Dot(a - centre, along)};
    // The step is left at its full length, so t runs from 0 at a to 1 at b for both axes.
    const Vector2 delta{Dot(b - a, across), Dot(b - a, along)};
    const Vector2 reach = half + Vector2{margin, margin};
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        const float from = start[axis];
        const float step = delta[axis];
        // A segment parallel to this pair of sides never meets them, and dividing by its step
        // would blow up. It either misses outright or leaves the range of t as it was.
        if (std::abs(step) < 1e-9f) {
            if (std::abs(from) > reach[axis]) {
                return false;
            }
            continue;
        }
        // With reach 1, a start of -3 and a step of 4, the segment is between the sides from t =
        // 0.5 to t = 1.
        float t0 = (-reach[axis] - from) / step;
        float t1 = (reach[axis] - from) / step;
        // A negative step meets the far side first, so the two are put in order.
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        // Equal values pass, so a segment that only touches the box counts as crossing it.
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

float GroundBox::Distance(Vector2 a, Vector2 b) const {
    // This has to come first: a segment that runs right through the box has ends and corners at
    // positive distances, and the search below would report one of those.
    if (Crosses(a, b, 0.0f)) {
        return 0.0f;
    }
    // Apart, the nearest pair is an end of the segment against the box, or a corner against the segment.
    const auto fromBox = [&](Vector2 point) {
        const Vector2 local{Dot(point - centre, across), Dot(point - centre, along)};
        // An axis on which the point lies between the sides adds nothing. For half extents (1, 1)
        // and a local point (3, 0.2) the distance is 2.
        return std::hypot(std::max(std::abs(local.x) - half.x, 0.0f), std::max(std::abs(local.y) - half.y, 0.0f));
    };
    float nearest = std::min(fromBox(a), fromBox(b));
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sz : {-1.0f, 1.0f}) {
            const Vector2 corner = centre + across * (sx * half.x) + along * (sz * half.y);
            nearest = std::min(nearest, DistanceToSegment(corner, a, b));
        }
    }
    return nearest;
}

}  // namespace Pellworth
