// SPDX-License-Identifier: MIT
#pragma once

#include "camera/InputManager.hpp"
#include "camera/SnapPoint.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"

#include <optional>
#include <vector>

namespace SceneManagement {

// An orbit rig for a scene that wants it: drag turns the camera's pivot around the target, scroll
// or pinch zooms, and once the input rests the camera turns towards the nearest snap direction.
// The drawing surface switches `Enable` off while a car is drawing.
class CameraOrbit final : public engine::Component {
public:
    bool Enable = true;
    engine::Ref<engine::GameObject> target;
    float maxDistance = 40.0f;
    float minDistance = 20.0f;
    float maxHeightAngle = 90.0f;
    float minHeightAngle = 0.0f;
    float mouseSensitivity = 1.0f;
    float scrollSensitivity = 1.0f;
    float orbitDampening = 10.0f;
    float scrollDampening = 6.0f;
    bool showCameraArea = false;
    bool showSnapPoints = false;
    std::vector<SnapPoint> snapPoints;

    // x is the yaw, y the pitch, in degrees.
    engine::Vector3 orbitRotation() const noexcept { return localRotation; }
    float distance() const noexcept { return cameraDistance; }
    bool resting() const noexcept { return rest; }
    const SnapPoint* approachedSnapPoint() const noexcept;
    const engine::Ref<engine::Transform>& pivot() const noexcept { return x_target; }

    // Orbits `object` when the scene named no target: the pivot moves to it if the rig has started.
    void FollowIfUnset(engine::GameObject& object);

    // One turn and one zoom as the frame's input would make them.
    void Rotate(float x, float y);
    void Zoom(float z);

    // "Enable", "target" (a path in the scene), the limits, sensitivities and dampings by their
    // names, "showCameraArea", "showSnapPoints", and the snap points as "snapPoint0",
    // "snapPoint1", ... each [pivot, angle, orbitDampening]. The rig needs an InputManager on
    // the same object.
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void UpdateTransforms();
    void ClampPitch();

    engine::Ref<engine::Transform> x_camera;
    engine::Ref<engine::Transform> x_target;
    bool _madePivot = false;  // the pivot is the rig's own, placed at the target
    engine::Vector3 localRotation{0.0f};
    float cameraDistance = 20.0f;
    engine::Ref<InputManager> inputManager;
    bool rest = true;
    std::optional<std::size_t> snapPoint;
};

}  // namespace SceneManagement
