#include "engine/render/AnimationPoses.hpp"

#include "engine/core/Easing.hpp"
#include "engine/render/Animator.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// The swell takes the first part of a pop, the shrink the rest.
constexpr float kPopSwellShare = 0.3f;
}  // namespace

float AnimationPoses::PopScale(float age) {
    const float t = std::max(age, 0.0f) / kPopSeconds;
    if (t < kPopSwellShare) {
        return 1.0f + (kPopPeak - 1.0f) * Easing::OutCubic(t / kPopSwellShare);
    }
    return kPopPeak * (1.0f - Easing::InQuad((t - kPopSwellShare) / (1.0f - kPopSwellShare)));
}

Matrix4 AnimationPoses::Pose(const Animator& animator, float time) {
    const std::string& trigger = animator.lastTrigger();
    if (trigger.empty()) {
        return Matrix4(1.0f);
    }
    const float age = time - animator.lastTriggerTime();
    if (age < 0.0f) {
        return Matrix4(1.0f);
    }
    constexpr float pi = std::numbers::pi_v<float>;
    if (trigger == "crash") {
        // Knocked up and sideways with a damped shake, then left lying askew.
        const float t = std::min(age / kCrashSeconds, 1.0f);
        const float shake = std::sin(t * pi * 6.0f) * (1.0f - t);
        const float hop = std::sin(t * pi) * 0.6f * (1.0f - t * 0.5f);
        const float roll = glm::radians(18.0f) * t + glm::radians(10.0f) * shake;
        const float yaw = glm::radians(25.0f) * t;
        Matrix4 pose = glm::translate(Matrix4(1.0f), Vector3(0.0f, hop, 0.0f));
        pose = glm::rotate(pose, yaw, Vector3(0.0f, 1.0f, 0.0f));
        return glm::rotate(pose, roll, Vector3(0.0f, 0.0f, 1.0f));
    }
    if (trigger == "pop") {
        return glm::scale(Matrix4(1.0f), Vector3(PopScale(age)));
    }
    if (age >= kBounceSeconds) {
        return Matrix4(1.0f);
    }
    // Squash and stretch that keeps the volume roughly, with a small hop.
    const float t = age / kBounceSeconds;
    const float wave = std::sin(t * pi * 2.0f) * (1.0f - t);
    const float stretch = 1.0f + 0.22f * wave;
    const float squash = 1.0f / std::sqrt(stretch);
    const float hop = 0.25f * std::sin(t * pi) * (1.0f - t);
    return glm::scale(glm::translate(Matrix4(1.0f), Vector3(0.0f, hop, 0.0f)), Vector3(squash, stretch, squash));
}

}  // namespace engine
