// SPDX-License-Identifier: MIT
#include "engine/physics/OrientedBox.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Keeps the separating-axis test from finding a false gap along the near-zero cross product of
// two almost parallel edges.
constexpr float kParallelEpsilon = 1e-6f;
}  // namespace

Bounds OrientedBox::bounds() const {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    Vector3 extents{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        extents += glm::abs(axes[axis]) * halfExtents[axis];
    }
    return Bounds{center, extents * 2.0f};
}

bool OrientedBox::Overlaps(const OrientedBox& other) const {
    if (rotation == other.rotation) {
        // Turned alike (cars and gates along a straight stretch): the three shared axes decide.
        const Vector3 t = glm::conjugate(rotation) * (other.center - center);
        const Vector3 reach = halfExtents + other.halfExtents;
        return std::abs(t.x) <= reach.x && std::abs(t.y) <= reach.y && std::abs(t.z) <= reach.z;
    }
    // Everything in this box's frame: its axes are the unit axes, the other's are the columns of r.
    const glm::mat3 r = glm::mat3_cast(glm::conjugate(rotation) * other.rotation);
    const Vector3 t = glm::conjugate(rotation) * (other.center - center);
    const Vector3& a = halfExtents;
    const Vector3& b = other.halfExtents;
    // rot(i, j): this box's axis i against the other's axis j.
    const auto rot = [&r](int i, int j) { return r[j][i]; };
    float absRot[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            absRot[i][j] = std::abs(rot(i, j)) + kParallelEpsilon;
        }
    }

    for (int i = 0; i < 3; ++i) {
        const float rb = b.x * absRot[i][0] + b.y * absRot[i][1] + b.z * absRot[i][2];
        if (std::abs(t[i]) > a[i] + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a.x * absRot[0][j] + a.y * absRot[1][j] + a.z * absRot[2][j];
        const float distance = t.x * rot(0, j) + t.y * rot(1, j) + t.z * rot(2, j);
        if (std::abs(distance) > ra + b[j]) {
            return false;
        }
    }
    // The nine cross products of an axis of each box.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = a[i1] * absRot[i2][j] + a[i2] * absRot[i1][j];
            const float rb = b[j1] * absRot[i][j2] + b[j2] * absRot[i][j1];
            const float distance = t[i2] * rot(i1, j) - t[i1] * rot(i2, j);
            if (std::abs(distance) > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

bool OrientedBox::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
    const Quaternion inverse = glm::conjugate(rotation);
    const Vector3 origin = inverse * (ray.origin - center);
    const Vector3 direction = inverse * ray.direction;

    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0.0f) {
            if (std::abs(origin[axis]) > halfExtents[axis]) {
                return false;  // runs alongside this slab, outside it
            }
            continue;
        }
        float near = (-halfExtents[axis] - origin[axis]) / direction[axis];
        float far = (halfExtents[axis] - origin[axis]) / direction[axis];
        if (near > far) {
            std::swap(near, far);
        }
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        exit = std::min(exit, far);
        if (enter > exit) {
            return false;
        }
    }
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) {
        return false;
    }
    distance = enter;
    Vector3 localNormal{0.0f};
    localNormal[enterAxis] = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
    normal = rotation * localNormal;
    return true;
}

}  // namespace engine
