// SPDX-License-Identifier: MIT
#include "camera/CameraOrbit.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Time.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

namespace SceneManagement {

namespace {

// Orbits a camera around a pivot by keeping a wanted yaw, pitch and distance and easing the
// transforms towards them. Rotate and Zoom change just those wanted values; UpdateTransforms then
// turns the pivot and slides the camera along its local z. Awake must find the InputManager before
// Start sets up the pivot and the limits. In LateUpdate, input cancels any snapping, and frames
// without input look for a snap point, turn towards it and then rest.
constexpr float kRestDegrees = 0.1f;
constexpr float kFirstZoom = 0.1f;

// The rotation that looks along `direction`, +z forward and y up.
engine::Quaternion LookRotation(engine::Vector3 direction) {
    if (engine::IsZero(direction)) {
        return engine::IdentityRotation();
    }
    const engine::Vector3 forward = glm::normalize(direction);
    // A view direction within about 0.8 degrees of vertical is nearly parallel to up and would
    // leave the look rotation undefined, so forward stands in as up.
    const engine::Vector3 up = std::abs(glm::dot(forward, engine::kUp)) > 0.9999f ? engine::kForward : engine::kUp;
    return glm::quatLookAtLH(forward, up);
}

}  // namespace

const SnapPoint* CameraOrbit::approachedSnapPoint() const noexcept {
    return snapPoint ? &snapPoints[*snapPoint] : nullptr;
}

void CameraOrbit::Rotate(float x, float y) {
    if (x == 0.0f && y == 0.0f) {
        return;
    }
    localRotation.x += mouseSensitivity * x;
    localRotation.y -= mouseSensitivity * y;
    ClampPitch();
}

void CameraOrbit::Zoom(float z) {
    if (z == 0.0f) {
        return;
    }
    // The step is a share of the current distance, so zooming feels alike near and far. At
    // distance 30 and sensitivity 1, z = 0.1 gives 29.1; z = 4 would give -6, which the clamp
    // turns into minDistance.
    cameraDistance += scrollSensitivity * z * (-0.3f * cameraDistance);
    cameraDistance = std::clamp(cameraDistance, minDistance, maxDistance);
}

void CameraOrbit::ClampPitch() { localRotation.y = std::clamp(localRotation.y, minHeightAngle, maxHeightAngle); }

void CameraOrbit::Deserialize(engine::SettingsReader& settings) {
    if (!GetComponent<InputManager>()) {
        settings.Fail("type", "a CameraOrbit on an object that also has an InputManager");
    }
    settings.Read("Enable", Enable);
    settings.Read("target", target);
    settings.Read("maxDistance", maxDistance);
    settings.Read("minDistance", minDistance);
    settings.Read("maxHeightAngle", maxHeightAngle);
    settings.Read("minHeightAngle", minHeightAngle);
    settings.Read("mouseSensitivity", mouseSensitivity);
    settings.Read("scrollSensitivity", scrollSensitivity);
    settings.Read("orbitDampening", orbitDampening);
    settings.Read("scrollDampening", scrollDampening);
    settings.Read("showCameraArea", showCameraArea);
    settings.Read("showSnapPoints", showSnapPoints);
    // Keys must be numbered without a gap: with snapPoint0 and snapPoint2 alone, reading stops
    // after the first.
    for (int i = 0;; ++i) {
        const std::string key = fmt::format("snapPoint{}", i);
        if (!settings.Has(key)) {
            break;
        }
        engine::Vector3 values{0.0f};
        settings.Read(key, values);
        snapPoints.push_back(SnapPoint{values.x, values.y, values.z});
    }
}

void CameraOrbit::FollowIfUnset(engine::GameObject& object) {
    if (target) {
        return;
    }
    target = &object;
    // A parent that the scene supplied stays where it is. Before Start there is no pivot yet, and
    // Start places it from the stored target.
    if (x_target && _madePivot) {
        x_target->SetPosition(object.transform().position());
    }
}

void CameraOrbit::Awake() { inputManager = GetComponent<InputManager>(); }

void CameraOrbit::Start() {
    if (!inputManager) {
        // The content check refuses such a rig; one put together in code switches itself off.
        engine::Log::Error("InputManager not found.");
        SetEnabled(false);
        return;
    }
    x_camera = &transform();
    if (!transform().parent()) {
        engine::GameObject& pivotObject = engine::Scene::Current().CreateGameObject("Camera pivot");
        if (target) {
            // Placed before the camera is attached, because moving the pivot later would carry the
            // camera along.
            pivotObject.transform().SetPosition(target->transform().position());
        }
        transform().SetParent(&pivotObject.transform(), true);
        _madePivot = true;
    }
    x_target = transform().parent();
    // std::clamp requires its lower limit not to exceed the upper, so reversed settings are
    // swapped before the first clamp.
    if (minDistance > maxDistance) {
        std::swap(minDistance, maxDistance);
    }
    if (minHeightAngle > maxHeightAngle) {
        std::swap(minHeightAngle, maxHeightAngle);
    }
    // Zoom returns early on zero, so a small non-zero step is what brings the starting distance
    // within the limits.
    Zoom(kFirstZoom);
    ClampPitch();
}

void CameraOrbit::LateUpdate() {
    if (!Enable || !inputManager || !x_camera || !x_target) {
        return;
    }
    const engine::Vector2 drag = inputManager->getDeltaPosition();
    const float zoom = inputManager->getDeltaDistance();
    if (zoom != 0.0f || drag != engine::Vector2(0.0f)) {
        // Input starts the snap search afresh. As rest begins true, the camera does not snap until
        // the user has moved it once.
        snapPoint.reset();
        rest = false;
        Rotate(drag.x, drag.y);
        Zoom(zoom);
    } else if (!rest && !snapPoints.empty()) {
        const engine::Vector3 camera = x_camera->position();
        const engine::Vector3 pivotPosition = x_target->position();
        if (!snapPoint) {
            for (std::size_t i = 0; i < snapPoints.size(); ++i) {
                // The first match in list order wins, so the order of overlapping snap points
                // matters.
                if (snapPoints[i].InRegion(camera, pivotPosition)) {
                    snapPoint = i;
                    break;
                }
            }
        } else if (const SnapPoint& approached = snapPoints[*snapPoint];
                   approached.EqualToPivot(camera, pivotPosition, kRestDegrees)) {
            rest = true;
            snapPoint.reset();
        } else {
            // Snapping changes the yaw alone. It goes through Rotate, so mouseSensitivity scales
            // this step too.
            Rotate(approached.getDeltaX(camera, pivotPosition, approached.orbitDampening), 0.0f);
        }
    }
    UpdateTransforms();
}

void CameraOrbit::UpdateTransforms() {
    const float dt = engine::Time::deltaTime();
    engine::Quaternion wanted = engine::Euler(localRotation.y, localRotation.x, 0.0f);
    if (glm::dot(x_target->rotation(), wanted) < 0.0f) {
        wanted = -wanted;  // the same rotation, reached the short way round
    }
    // The share of the remaining turn made this frame: 0.2 at dt = 0.02 and dampening 10. Capping
    // it at 1 keeps a long frame from overshooting.
    const float turn = std::clamp(dt * orbitDampening, 0.0f, 1.0f);
    x_target->SetRotation(glm::normalize(glm::lerp(x_target->rotation(), wanted, turn)));

    const engine::Vector3 local = x_camera->localPosition();
    if (local.z != -cameraDistance) {
        const float move = std::clamp(dt * scrollDampening, 0.0f, 1.0f);
        x_camera->SetLocalPosition({0.0f, 0.0f, local.z + (-cameraDistance - local.z) * move});
        // Aimed after the move, since the direction depends on the new position. Once the distance
        // is reached, the pivot's turning carries the camera round.
        x_camera->SetRotation(LookRotation(x_target->position() - x_camera->position()));
    }
}

}  // namespace SceneManagement
