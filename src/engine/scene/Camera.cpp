// SPDX-License-Identifier: MIT
#include "engine/scene/Camera.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

namespace {

// Woken cameras of every living scene, oldest first; each scene's cameras leave it when they die.
std::vector<Camera*>& WokenCameras() {
    // Holds plain pointers and owns no camera, which is why a dying camera has to remove itself.
    static std::vector<Camera*> cameras;
    return cameras;
}

void Forget(Camera& camera) { std::erase(WokenCameras(), &camera); }

// NaN fails both comparisons and so is refused too.
bool IsFieldOfView(float degrees) { return degrees > 0.0f && degrees < 180.0f; }

}  // namespace

// Done here and not in OnDestroy, so the list can't keep a pointer to a dead camera however it
// came to die. For a camera that never woke this removes nothing.
Camera::~Camera() { Forget(*this); }

Camera* Camera::main() {
    if (!Scene::HasCurrent()) {
        return nullptr;
    }
    const Scene& current = Scene::Current();
    for (Camera* camera : WokenCameras()) {
        // The list mixes scenes, so the scene has to be compared before the camera counts.
        if (&camera->gameObject().scene() == &current && camera->isActiveAndEnabled()) {
            return camera;
        }
    }
    return nullptr;
}

void Camera::SetFieldOfView(float degrees) {
    if (!IsFieldOfView(degrees)) {
        throw std::invalid_argument("A field of view of " + std::to_string(degrees) +
                                    " degrees is not between 0 and 180.");
    }
    _fieldOfView = degrees;
}

void Camera::SetNearClipPlane(float distance) {
    // Checked against the current far plane, so order matters when both planes move: to go from
    // 0.3 and 1000 to 2000 and 5000, set the far one first. The negated form also refuses NaN.
    if (!(distance > 0.0f && distance < _farClipPlane)) {
        throw std::invalid_argument("The near clip plane must lie in front of the camera and before the far one.");
    }
    _nearClipPlane = distance;
}

void Camera::SetFarClipPlane(float distance) {
    // The negation refuses NaN; isfinite refuses infinity, which would spoil the projection
    // matrix.
    if (!(distance > _nearClipPlane) || !std::isfinite(distance)) {
        throw std::invalid_argument("The far clip plane must lie beyond the near one.");
    }
    _farClipPlane = distance;
}

int Camera::pixelWidth() const { return Screen::width(); }

int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    const Vector2 size(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight()));
    // Maps pixels to -1..1 with y up: on an 800 by 600 screen, (800, 300) becomes (1, 0), the
    // middle of the right edge. With a 60 degree field of view halfHeight is about 0.577, which
    // gives an x of about 0.770 at depth 1.
    const Vector2 normalized = screenPoint / size * 2.0f - 1.0f;
    const float halfHeight = std::tan(glm::radians(_fieldOfView) * 0.5f);
    // The point's direction in camera space, scaled so that its depth is 1.
    const Vector3 throughPoint(normalized.x * halfHeight * aspect(), normalized.y * halfHeight, 1.0f);
    const Quaternion rotation = transform().rotation();
    // As the vector has depth 1, multiplying it by the near distance lands exactly on the near
    // plane; normalising it first would fall short of the plane away from the centre.
    return Ray{transform().position() + rotation * (throughPoint * _nearClipPlane),
               glm::normalize(rotation * throughPoint)};
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const { return ScreenPointToRay(Vector2(screenPoint)); }

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    // Camera space is kept as a step of its own because its z is the depth to return; the
    // clip-space depth is not linear in world units.
    const Vector3 inCamera = Vector3(worldToCameraMatrix() * Vector4(worldPoint, 1.0f));
    const Vector4 clip = projectionMatrix() * Vector4(inCamera, 1.0f);
    // A point in the camera's own plane has no place on the screen; keep it finite, far off-screen.
    constexpr float kSmallestDepth = 1e-6f;
    // copysign keeps the sign, so a point just behind the camera's plane stays mirrored like
    // others behind it.
    const float w = std::abs(clip.w) < kSmallestDepth ? std::copysign(kSmallestDepth, clip.w) : clip.w;
    const Vector2 normalized = Vector2(clip) / w;
    const Vector2 size(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight()));
    const Vector2 pixels = (normalized + 1.0f) * 0.5f * size;
    return {pixels.x, pixels.y, inCamera.z};
}

// The inverse of the camera's pose: move by minus its position first, then turn by the conjugate,
// which undoes a unit quaternion.
Matrix4 Camera::worldToCameraMatrix() const {
    // Position and rotation only: scaling the camera's object must not bend the view.
    return glm::mat4_cast(glm::conjugate(transform().rotation())) *
           glm::translate(Matrix4(1.0f), -transform().position());
}

Matrix4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), aspect(), _nearClipPlane, _farClipPlane);
}

void Camera::Deserialize(SettingsReader& settings) {
    // Gathered in locals so that near and far are compared with each other as a pair; going
    // through the setters would compare each with the old value of the other.
    float fieldOfView = _fieldOfView;
    float nearPlane = _nearClipPlane;
    float farPlane = _farClipPlane;
    settings.Read("fieldOfView", fieldOfView);
    settings.Read("near", nearPlane);
    settings.Read("far", farPlane);
    if (!IsFieldOfView(fieldOfView)) {
        settings.Fail("fieldOfView", "a vertical angle in degrees greater than 0 and less than 180");
    }
    if (!(nearPlane > 0.0f)) {
        settings.Fail("near", "a distance greater than 0");
    }
    if (!(farPlane > nearPlane)) {
        settings.Fail("far", "a distance greater than near (" + std::to_string(nearPlane) + ")");
    }
    _fieldOfView = fieldOfView;
    _nearClipPlane = nearPlane;
    _farClipPlane = farPlane;
}

void Camera::Awake() {
    // Waking again must not add a second entry or change the camera's place in the order.
    if (std::find(WokenCameras().begin(), WokenCameras().end(), this) == WokenCameras().end()) {
        WokenCameras().push_back(this);
    }
}

void Camera::OnDestroy() {}

}  // namespace engine
