// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ray.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class SettingsReader;

// The eye the player sees the level through: a perspective camera looking along its object's
// forward (+z) with +y up and +x to the right of the screen, and the conversions between screen
// pixels and the world that picking the ground and placing labels need. Screen points are pixels
// of the Screen, origin at the bottom left, y up.
class Camera final : public Component {
public:
    static constexpr float kDefaultFieldOfView = 60.0f;
    static constexpr float kDefaultNearClipPlane = 0.3f;
    static constexpr float kDefaultFarClipPlane = 1000.0f;

    Camera() = default;
    ~Camera() override;

    // The camera the game sees through: the earliest-woken camera of the current scene that is
    // active and enabled, or none. When it is destroyed the next one takes over, so a level's new
    // camera can replace the old one within one frame.
    static Camera* main();

    float fieldOfView() const noexcept { return _fieldOfView; }  // vertical, in degrees
    float nearClipPlane() const noexcept { return _nearClipPlane; }
    float farClipPlane() const noexcept { return _farClipPlane; }
    // Out-of-range values throw std::invalid_argument: the view would be empty or inside out.
    void SetFieldOfView(float degrees);
    void SetNearClipPlane(float distance);
    void SetFarClipPlane(float distance);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width over height

    // The ray from the near plane through a screen point (a Vector3's z is ignored), normalised.
    Ray ScreenPointToRay(Vector2 screenPoint) const;
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    // x and y in screen pixels, z the distance in front of the camera along its forward in world
    // units, negative behind it (x and y of a point behind the camera are mirrored).
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;

    // For the renderer: world to camera space (x right, y up, z forward; a left-handed view), and
    // camera space to OpenGL clip space (depth -1 at the near plane, 1 at the far plane).
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;

    // "fieldOfView" (degrees), "near", "far".
    void Deserialize(SettingsReader& settings) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float _fieldOfView = kDefaultFieldOfView;
    float _nearClipPlane = kDefaultNearClipPlane;
    float _farClipPlane = kDefaultFarClipPlane;
};

}  // namespace engine
