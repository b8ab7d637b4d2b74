// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/scene/Component.hpp"

#include <span>
#include <vector>

namespace engine {

class Scene;
class SettingsReader;

// Moves its object's Camera through the shots its owner asks for: a fixed-angle frame that holds a
// set of world points, a damped follow of one point, or a hold where it stands (with an optional
// shake). A change of shot glides from the pose the player sees to the new one, so the view never
// jumps; the very first shot is a cut, since there is nothing yet to glide from. The owner names
// the shot every frame; the rig places the camera in its LateUpdate.
class CameraRig final : public Component {
public:
    struct Pose {
        Vector3 position{0.0f};
        Quaternion rotation = IdentityRotation();
    };

    // Screen fractions a frame keeps clear at the top and bottom (for the heads-up display), and
    // at each side.
    struct Insets {
        float top = 0.0f;
        float bottom = 0.0f;
        float side = 0.0f;
    };

    enum class Shot { None, Frame, Follow, Hold };

    // The player's wish for less motion holds for the whole scene: views cut instead of gliding
    // and nothing shakes.
    static void SetReducedMotion(Scene& scene, bool reduced);
    static bool ReducedMotion(Scene& scene);

    // The pose looking with `rotation` from which every point lies inside the view of a camera
    // with this vertical field of view (degrees) and aspect (width over height), as close to the
    // points as that allows; along the tighter screen axis the points touch both edges, along
    // the other they are centred.
    static Pose Fit(std::span<const Vector3> points, Quaternion rotation, float fieldOfView, float aspect,
                    Insets insets);
    // The pose nearest `pose`, looking the same way, from which every point lies inside the view:
    // `pose` itself when it already shows them all, else moved across the screen as far as that
    // helps and back along its view only as far as it must.
    static Pose Keep(Pose pose, std::span<const Vector3> points, float fieldOfView, float aspect, Insets insets);
    // One frame of exponential damping towards `target`: the share of the gap closed depends only
    // on the elapsed time, so the motion is the same at any frame rate.
    static float DampingShare(float timeConstant, float deltaTime);
    // Slow at both ends of a glide.
    static float EaseInOut(float t);

    // Frame the points looking down at the frame pitch, facing the ground direction `yaw` (degrees).
    void Frame(std::span<const Vector3> points, float yawDegrees);
    // Follow a point from behind and above along the ground direction `yaw` (degrees), moving off
    // as little as it must to keep `keepInView` on screen too.
    void Follow(Vector3 target, float yawDegrees, std::span<const Vector3> keepInView = {});
    // The share of the screen's height the heads-up display covers at the top just now; frames
    // and kept points stay below it (and below the configured top inset).
    void KeepClearAtTop(float fraction) noexcept { _clearAtTop = fraction; }
    // The insets a frame keeps now, and the view's field of view (degrees) and aspect.
    Insets insets() const noexcept;
    float fieldOfView() const;
    float aspect() const;
    // Stop where the view is; `shake` starts one short shake unless motion is reduced.
    void Hold(bool shake);

    Shot shot() const noexcept { return _shot; }
    // Where the camera is headed once the glide and the damping have settled.
    Pose targetPose() const noexcept { return _target; }
    bool gliding() const noexcept { return _glideElapsed < _glide; }
    float shakeOffset() const noexcept;

    float framePitch() const noexcept { return _framePitch; }
    float followBehind() const noexcept { return _followBehind; }
    float followHeight() const noexcept { return _followHeight; }
    float followLookAhead() const noexcept { return _followLookAhead; }

    // "framePitch" (degrees down), "frameInsetTop", "frameInsetBottom", "frameInsetSide" (screen
    // fractions),
    // "followBehind", "followHeight", "followLookAhead" (world units), "damping" (time constant,
    // seconds), "glide" (seconds), "shakeAmplitude" (world units), "shakeDuration" (seconds).
    void Deserialize(SettingsReader& settings) override;

protected:
    void LateUpdate() override;

private:
    void Aim(Shot shot, Pose target);

    float _framePitch = 58.0f;
    Insets _insets{0.08f, 0.04f, 0.0f};
    float _clearAtTop = 0.0f;
    float _followBehind = 12.0f;
    float _followHeight = 13.0f;
    float _followLookAhead = 6.0f;
    float _damping = 0.25f;
    float _glideDuration = 0.6f;
    float _shakeAmplitude = 0.3f;
    float _shakeDuration = 0.25f;

    Shot _shot = Shot::None;
    Pose _target;
    Pose _damped;     // the shot's pose as damping lets it move
    Pose _glideFrom;  // what the player saw when the shot changed
    float _glide = 0.0f;
    float _glideElapsed = 0.0f;
    float _shakeElapsed = 0.0f;
    bool _shaking = false;
    bool _placed = false;
};

}  // namespace engine
