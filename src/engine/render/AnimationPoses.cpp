// SPDX-License-Identifier: MIT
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
// A burning car flares only for a moment before it shrinks.
constexpr float kBurnFlareShare = 0.25f;

// Swells from 1 to the peak over the first share of the time, then shrinks to 0 and stays there.
float SwellAndShrink(float age, float seconds, float peak, float share) {
    const float t = std::max(age, 0.0f) / seconds;
    if (t < share) {
        return 1.0f + (peak - 1.0f) * Easing::OutCubic(t / share);
    }
    return peak * (1.0f - Easing::InQuad((t - share) / (1.0f - share)));
}
}  // namespace

float AnimationPoses::PopScale(float age) { return SwellAndShrink(age, kPopSeconds, kPopPeak, kPopSwellShare); }

float AnimationPoses::BurnScale(float age) { return SwellAndShrink(age, kBurnSeconds, kBurnPeak, kBurnFlareShare); }

float AnimationPoses::BumpScale(float age) {
    // Up quickly, back down over the longer rest: a bump reads as a push, not as a swell.
    constexpr float kRiseShare = 0.4f;
    const float t = std::max(age, 0.0f) / kBumpSeconds;
    const float lift = t < kRiseShare ? Easing::OutCubic(t / kRiseShare)
                                      : 1.0f - Easing::InQuad((t - kRiseShare) / (1.0f - kRiseShare));
    return 1.0f + (kBumpPeak - 1.0f) * lift;
}

float AnimationPoses::AppearScale(float age, float seconds) { return Easing::OutBack(std::max(age, 0.0f) / seconds); }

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
    if (trigger == "appear") {
        return glm::scale(Matrix4(1.0f), Vector3(AppearScale(age, kAppearSeconds)));
    }
    if (trigger == "dot") {
        return glm::scale(Matrix4(1.0f), Vector3(AppearScale(age, kDotSeconds)));
    }
    if (trigger == "arrive") {
        // One hop with a squash and stretch into the finish, shrinking away as it lands.
        const float t = std::min(age / kBounceSeconds, 1.0f);
        const float stretch = 1.0f + 0.22f * std::sin(t * pi * 2.0f) * (1.0f - t);
        const float squash = 1.0f / std::sqrt(stretch);
        const float size = 1.0f - Easing::InQuad(t);
        const float hop = kArriveHop * std::sin(t * pi);
        return glm::scale(glm::translate(Matrix4(1.0f), Vector3(0.0f, hop, 0.0f)),
                          Vector3(squash, stretch, squash) * size);
    }
    if (trigger == "burn") {
        return glm::scale(Matrix4(1.0f), Vector3(BurnScale(age)));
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
