// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Component.hpp"

#include <vector>

namespace engine {

class RectTransform;
class SettingsReader;

// The screen overlay every user-interface element hangs under. Its world position is the screen
// pixel: the canvas stands at the centre of the screen, scaled so that the reference width and
// the minimum height (the portrait 1080 x 1920 unless set) fit the window, and its rectangle is the
// screen in canvas units. A minimum height below the reference height lets a wide window show the
// elements larger than a fitted portrait column would: its height then holds that many units, and
// corner-anchored elements go to the screen's real corners. Elements later in the hierarchy lie
// on top of earlier ones.
class Canvas final : public Component {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    // The woken canvases of the current scene, oldest first (the order they are drawn in).
    static std::vector<Canvas*> allCanvases();

    Vector2 referenceResolution() const noexcept { return _referenceResolution; }
    // The fewest canvas units the screen's height holds; the reference height unless set.
    float minimumHeight() const noexcept { return _minimumHeight > 0.0f ? _minimumHeight : _referenceResolution.y; }
    void SetMinimumHeight(float height) noexcept { _minimumHeight = height; }
    // Screen pixels per canvas unit.
    float scaleFactor() const;

    // An overlay is drawn on top of the world whatever camera it names; the camera and the
    // plane distance are kept for code that places things relative to them.
    Camera* worldCamera() const noexcept { return _worldCamera.get(); }
    void SetWorldCamera(Camera* camera) { _worldCamera = camera; }
    float planeDistance() const noexcept { return _planeDistance; }
    void SetPlaneDistance(float distance) noexcept { _planeDistance = distance; }

    // Follows the screen size; runs every frame and may be called after a resize.
    void Refresh();

    // "referenceWidth", "referenceHeight", "minimumHeight" (at most the reference height),
    // "planeDistance".
    void Deserialize(SettingsReader& settings) override;

    ~Canvas() override;

protected:
    void Awake() override;
    void Update() override;

private:
    RectTransform& Rectangle();

    Vector2 _referenceResolution{kReferenceWidth, kReferenceHeight};
    float _minimumHeight = 0.0f;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100.0f;
};

}  // namespace engine
