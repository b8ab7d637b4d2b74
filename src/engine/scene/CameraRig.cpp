// SPDX-License-Identifier: MIT
#include "engine/scene/CameraRig.hpp"

#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/Time.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// The scene-wide wish for less motion; a system of the scene so that every rig in it reads one value.
struct MotionPreference {
    explicit MotionPreference(Scene& /*scene*/) {}
    bool reduced = false;
};

// The result is normalised because LateUpdate feeds the damped pose back in every frame, where
// rounding errors would otherwise pile up.
CameraRig::Pose Mix(const CameraRig::Pose& from, const CameraRig::Pose& to, float t) {
    return {glm::mix(from.position, to.position, t), glm::normalize(glm::slerp(from.rotation, to.rotation, t))};
}

}  // namespace

void CameraRig::SetReducedMotion(Scene& scene, bool reduced) { scene.System<MotionPreference>().reduced = reduced; }

bool CameraRig::ReducedMotion(Scene& scene) { return scene.System<MotionPreference>().reduced; }

namespace {

// Where the camera may stand, looking along fixed axes, for every point to be inside its view.
// Each edge of the view is a plane through the camera; the camera must stand on the inner side of
// the plane through the outermost point for that edge. In the camera's axes these are linear
// conditions on its position: at a depth (along the view) of at most `deepest`, its place across
// lies within [right + side * depth, -left - side * depth] and its height within
// [over + top * depth, -under - bottom * depth].
struct Room {
    Vector3 rightAxis, upAxis, forwardAxis;
    float top, bottom, side;
    float over, under, right, left;
    float deepest;

    Room(std::span<const Vector3> points, Quaternion rotation, float fieldOfView, float aspect,
         CameraRig::Insets insets)
        : rightAxis(rotation * kRight), upAxis(rotation * kUp), forwardAxis(rotation * kForward) {
        const float vertical = std::tan(glm::radians(fieldOfView) * 0.5f);
        top = vertical * (1.0f - 2.0f * insets.top);
        bottom = vertical * (1.0f - 2.0f * insets.bottom);
        side = vertical * aspect * (1.0f - 2.0f * insets.side);
        constexpr float kLowest = std::numeric_limits<float>::lowest();
        over = under = right = left = kLowest;
        for (const Vector3 point : points) {
            const float x = glm::dot(rightAxis, point);
            const float y = glm::dot(upAxis, point);
            const float z = glm::dot(forwardAxis, point);
            over = std::max(over, y - top * z);
            under = std::max(under, -y - bottom * z);
            right = std::max(right, x - side * z);
            left = std::max(left, -x - side * z);
        }
        deepest = std::min(-(over + under) / (top + bottom), -(right + left) / (2.0f * side));
    }

    static float Within(float value, float low, float high) {
        // Rounding may cross the bounds at the deepest place; the middle is then the answer.
        return low <= high ? std::clamp(value, low, high) : 0.5f * (low + high);
    }
    float Across(float depth, float wish) const { return Within(wish, right + side * depth, -left - side * depth); }
    float Height(float depth, float wish) const { return Within(wish, over + top * depth, -under - bottom * depth); }
    Vector3 Place(float across, float height, float depth) const {
        return rightAxis * across + upAxis * height + forwardAxis * depth;
    }
};

}  // namespace

CameraRig::Pose CameraRig::Fit(std::span<const Vector3> points, Quaternion rotation, float fieldOfView, float aspect,
                               Insets insets) {
    if (points.empty()) {
        return {Vector3(0.0f), rotation};
    }
    const Room room(points, rotation, fieldOfView, aspect, insets);
    const float depth = room.deepest;
    // Centred along the axis with room to spare.
    const float height = 0.5f * ((room.over + room.top * depth) + (-room.under - room.bottom * depth));
    const float across = 0.5f * (room.right - room.left);
    return {room.Place(across, height, depth), rotation};
}

CameraRig::Pose CameraRig::Keep(Pose pose, std::span<const Vector3> points, float fieldOfView, float aspect,
                                Insets insets) {
    if (points.empty()) {
        return pose;
    }
    const Room room(points, pose.rotation, fieldOfView, aspect, insets);
    const float depth = std::min(glm::dot(room.forwardAxis, pose.position), room.deepest);
    const float across = room.Across(depth, glm::dot(room.rightAxis, pose.position));
    const float height = room.Height(depth, glm::dot(room.upAxis, pose.position));
    return {room.Place(across, height, depth), pose.rotation};
}

CameraRig::Insets CameraRig::insets() const noexcept {
    // However much the display covers, a frame keeps at least a tenth of the screen to show.
    return {std::min(std::max(_insets.top, _clearAtTop), 0.9f - _insets.bottom), _insets.bottom, _insets.side};
}

float CameraRig::fieldOfView() const {
    const Camera* camera = GetComponent<Camera>();
    return camera ? camera->fieldOfView() : Camera::kDefaultFieldOfView;
}

float CameraRig::aspect() const {
    const Camera* camera = GetComponent<Camera>();
    return camera ? camera->aspect() : static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

float CameraRig::DampingShare(float timeConstant, float deltaTime) {
    // Zero, negative or NaN means no damping: the whole distance is covered at once, and the
    // division below is avoided.
    if (!(timeConstant > 0.0f)) {
        return 1.0f;
    }
    // Exponential decay makes the result independent of the frame rate: with a time constant of
    // 0.2, one step of 0.1 covers about 0.39 of the distance, and two steps of 0.05 together cover
    // the same.
    return 1.0f - std::exp(-std::max(deltaTime, 0.0f) / timeConstant);
}

float CameraRig::EaseInOut(float t) {
    const float x = std::clamp(t, 0.0f, 1.0f);
    // The slope is zero at both ends, so a glide starts and stops softly: 0.25 gives about 0.16,
    // 0.5 gives 0.5.
    return x * x * (3.0f - 2.0f * x);
}

void CameraRig::Frame(std::span<const Vector3> points, float yawDegrees) {
    Aim(Shot::Frame, Fit(points, Euler(_framePitch, yawDegrees, 0.0f), fieldOfView(), aspect(), insets()));
}

void CameraRig::Follow(Vector3 target, float yawDegrees, std::span<const Vector3> keepInView) {
    const Quaternion heading = Euler(0.0f, yawDegrees, 0.0f);
    const Vector3 ahead = heading * kForward;
    const Vector3 eye = target - ahead * _followBehind + kUp * _followHeight;
    const Vector3 aim = target + ahead * _followLookAhead;
    const Vector3 look = glm::normalize(aim - eye);
    const float pitch = glm::degrees(std::asin(std::clamp(-look.y, -1.0f, 1.0f)));
    const Pose follow{eye, Euler(pitch, yawDegrees, 0.0f)};
    Aim(Shot::Follow, Keep(follow, keepInView, fieldOfView(), aspect(), insets()));
}

void CameraRig::Hold(bool shake) {
    // Calling Hold again leaves the held pose alone and can only restart the shake.
    if (_shot != Shot::Hold) {
        // The hold keeps what the player sees now, mid-glide or not.
        _shot = Shot::Hold;
        _target = _damped = Pose{transform().position(), transform().rotation()};
        _glide = 0.0f;
        _glideElapsed = 0.0f;
        _placed = true;
    }
    if (shake && !ReducedMotion(gameObject().scene())) {
        _shaking = true;
        _shakeElapsed = 0.0f;
    }
}

float CameraRig::shakeOffset() const noexcept {
    if (!_shaking || !(_shakeDuration > 0.0f)) {
        return 0.0f;
    }
    // Fades linearly: an amplitude of 0.4 over 0.5 seconds is down to 0.2 after 0.25 seconds.
    return _shakeAmplitude * std::max(0.0f, 1.0f - _shakeElapsed / _shakeDuration);
}

void CameraRig::Aim(Shot shot, Pose target) {
    _target = target;
    // The same kind of shot just moves its target, which the damping follows; restarting the glide
    // on each call would keep it from ever finishing.
    if (shot == _shot) {
        return;
    }
    if (_placed && !ReducedMotion(gameObject().scene()) && _glideDuration > 0.0f) {
        _glideFrom = {transform().position(), transform().rotation()};
        _glide = _glideDuration;
    } else {
        _glide = 0.0f;
    }
    _glideElapsed = 0.0f;
    // Damping starts at the new target because the glide already covers the way there; without a
    // glide, the next LateUpdate cuts straight to it.
    _damped = target;
    _shot = shot;
    if (!_placed) {
        // The first shot is where the level opens: the camera is there before anything is drawn.
        transform().SetPositionAndRotation(target.position, target.rotation);
        _placed = true;
    }
}

void CameraRig::LateUpdate() {
    if (_shot == Shot::None) {
        return;
    }
    const float deltaTime = Time::deltaTime();
    const bool reduced = ReducedMotion(gameObject().scene());
    if (_shot != Shot::Hold) {
        // Also runs during a glide, so the glide heads for the moving damped pose and hands over
        // to it without a jump.
        _damped = Mix(_damped, _target, DampingShare(_damping, deltaTime));
    }
    Pose seen = _damped;
    if (_glideElapsed < _glide) {
        // Capped at the glide's length so that the last step has a share of exactly 1. The
        // condition above also ensures that _glide is positive before the division.
        _glideElapsed = std::min(_glide, _glideElapsed + deltaTime);
        seen = Mix(_glideFrom, _damped, EaseInOut(_glideElapsed / _glide));
    }
    Vector3 shake(0.0f);
    if (_shaking) {
        _shakeElapsed += deltaTime;
        // Checked every frame, so switching reduced motion on ends a shake that is already
        // running.
        if (reduced || _shakeElapsed >= _shakeDuration) {
            _shaking = false;
        } else {
            // Two unrelated frequencies, so the shake has no visible rhythm; a function of time
            // alone, so two runs of one script shake alike.
            const float amount = shakeOffset();
            const Vector3 right = seen.rotation * kRight;
            const Vector3 up = seen.rotation * kUp;
            shake = amount * (right * std::sin(_shakeElapsed * 71.0f) + up * std::sin(_shakeElapsed * 53.0f + 1.3f));
        }
    }
    // The hold keeps its pose from before the shake, so the shake never drifts the view.
    if (_shot == Shot::Hold) {
        seen = _target;
    }
    transform().SetPositionAndRotation(seen.position + shake, seen.rotation);
}

void CameraRig::Deserialize(SettingsReader& settings) {
    settings.Read("framePitch", _framePitch);
    settings.Read("frameInsetTop", _insets.top);
    settings.Read("frameInsetBottom", _insets.bottom);
    settings.Read("frameInsetSide", _insets.side);
    settings.Read("followBehind", _followBehind);
    settings.Read("followHeight", _followHeight);
    settings.Read("followLookAhead", _followLookAhead);
    settings.Read("damping", _damping);
    settings.Read("glide", _glideDuration);
    settings.Read("shakeAmplitude", _shakeAmplitude);
    settings.Read("shakeDuration", _shakeDuration);
    if (!(_framePitch > 0.0f && _framePitch < 90.0f)) {
        settings.Fail("framePitch", "an angle down from the horizon greater than 0 and less than 90 degrees");
    }
    if (!(_insets.top >= 0.0f && _insets.bottom >= 0.0f && _insets.top + _insets.bottom < 0.9f)) {
        settings.Fail("frameInsetTop", "screen fractions of 0 or more that leave at least a tenth of the screen");
    }
    if (!(_insets.side >= 0.0f && _insets.side < 0.45f)) {
        settings.Fail("frameInsetSide", "a screen fraction of 0 or more that leaves at least a tenth of the screen");
    }
    settings.RequireNotNegative("followBehind", _followBehind);
    settings.RequireNotNegative("followHeight", _followHeight);
    settings.RequireNotNegative("followLookAhead", _followLookAhead);
    if (!(_followBehind + _followLookAhead > 0.0f || _followHeight > 0.0f)) {
        settings.Fail("followBehind", "a camera that stands away from what it follows");
    }
    settings.RequireNotNegative("damping", _damping);
    settings.RequireNotNegative("glide", _glideDuration);
    settings.RequireNotNegative("shakeAmplitude", _shakeAmplitude);
    settings.RequireNotNegative("shakeDuration", _shakeDuration);
}

}  // namespace engine
