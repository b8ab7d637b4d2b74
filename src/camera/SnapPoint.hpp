// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

namespace SceneManagement {

// A direction the orbit camera settles towards once the player lets go: the +x axis turned by
// `pivot` degrees about the vertical, capturing the camera within `angle` degrees of it and
// turning it by `orbitDampening` degrees of yaw a frame.
class SnapPoint {
public:
    float pivot = 0.0f;
    float angle = 45.0f;
    float orbitDampening = 1.0f;

    // The snap direction D.
    engine::Vector3 Direction() const;

    // `camera` and `target` are the world positions of the camera and of the pivot it turns
    // around. The angle is taken in space, so the camera's height above the pivot counts.
    bool InRegion(engine::Vector3 camera, engine::Vector3 target) const;
    bool EqualToPivot(engine::Vector3 camera, engine::Vector3 target, float theta) const;
    // The yaw step that turns the camera towards D.
    float getDeltaX(engine::Vector3 camera, engine::Vector3 target, float theta) const;

private:
    float AngleTo(engine::Vector3 camera, engine::Vector3 target) const;
    engine::Vector3 ScaledDirection(engine::Vector3 camera) const;
};

}  // namespace SceneManagement
