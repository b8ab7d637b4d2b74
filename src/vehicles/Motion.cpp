// SPDX-License-Identifier: MIT
#include "vehicles/Motion.hpp"

#include <algorithm>
#include <cmath>

namespace Sketchway {

namespace {
// Stateless vector and quaternion steps, where lengths too small to divide by are caught first and
// give the target, a zero vector or the identity instead.
constexpr float kShortestDirection = 1e-5f;
}

engine::Vector3 MoveTowards(engine::Vector3 current, engine::Vector3 target, float maxDistance) {
    const engine::Vector3 toTarget = target - current;
    const float distance = glm::length(toTarget);
    // The zero test guards the division below even when `maxDistance` is negative.
    if (distance <= maxDistance || distance == 0.0f) {
        return target;
    }
    return current + toTarget / distance * maxDistance;
}

engine::Quaternion LookRotation(engine::Vector3 direction, engine::Vector3 up) {
    const engine::Vector3 forward = SafeNormalize(direction);
    if (engine::IsZero(forward)) {
        return engine::IdentityRotation();
    }
    engine::Vector3 right = glm::cross(up, forward);
    if (glm::length(right) < kShortestDirection) {
        // Looking straight up or down: any right-hand side will do.
        right = glm::cross(engine::kForward, forward);
    }
    right = glm::normalize(right);
    const engine::Vector3 trueUp = glm::cross(forward, right);
    // The columns are the images of x, y and z, so +z turns onto `forward`; `trueUp` is recomputed
    // because `up` need not be perpendicular to it.
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

engine::Quaternion LerpRotation(engine::Quaternion from, engine::Quaternion to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // `q` and `-q` are the same rotation; a negative dot means the blend would take the long way
    // round, so one end is flipped.
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    const engine::Quaternion mixed = from * (1.0f - t) + to * t;
    const float length = glm::length(mixed);
    return length > 0.0f ? mixed / length : to;
}

engine::Vector3 SafeNormalize(engine::Vector3 v) {
    const float length = glm::length(v);
    return length > kShortestDirection ? v / length : engine::Vector3(0.0f);
}

}  // namespace Sketchway
