// SPDX-License-Identifier: MIT
#include "camera/SnapPoint.hpp"

#include <cmath>

namespace SceneManagement {

// Tells whether a camera sits near a snap direction and which way to turn it. AngleTo compares the
// direction with the camera's offset from the target. InRegion and EqualToPivot accept an angle
// equal to their limit, while getDeltaX signs a yaw step.
engine::Vector3 SnapPoint::Direction() const { return engine::Euler(0.0f, pivot, 0.0f) * engine::kRight; }

engine::Vector3 SnapPoint::ScaledDirection(engine::Vector3 camera) const {
    const float m = std::sqrt(camera.x * camera.x + camera.z * camera.z);
    return Direction() * m;
}

float SnapPoint::AngleTo(engine::Vector3 camera, engine::Vector3 target) const {
    // A zero direction (the camera straight over the origin) counts as no angle at all.
    return engine::Angle(ScaledDirection(camera), camera - target);
}

bool SnapPoint::InRegion(engine::Vector3 camera, engine::Vector3 target) const {
    return AngleTo(camera, target) <= angle;
}

bool SnapPoint::EqualToPivot(engine::Vector3 camera, engine::Vector3 target, float theta) const {
    return AngleTo(camera, target) <= theta;
}

float SnapPoint::getDeltaX(engine::Vector3 camera, engine::Vector3 target, float theta) const {
    const engine::Vector3 cross = glm::cross(camera - target, ScaledDirection(camera));
    // With pivot 0, an offset of (0, 0, 1) crossed with +x gives a positive y, so +theta; zero,
    // aligned or opposite, does too.
    return cross.y < 0.0f ? -theta : theta;
}

}  // namespace SceneManagement
