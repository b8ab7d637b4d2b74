// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

namespace engine {

class Animator;

// The short procedural animations an Animator's parameters drive, as a pose in the object's own
// space: "bounce" squashes and stretches for a moment, "crash" jolts and leaves the object
// knocked askew, "pop" swells a little and shrinks away to nothing (a spent gate), "appear" grows
// from nothing past full size and settles (a car joining), "dot" does the same quicker (a route
// point), "burn" flares up and shrinks away (a car lost), "arrive" hops once and shrinks away (a
// car at the finish), any other trigger pulses like a bounce.
class AnimationPoses final {
public:
    static constexpr float kBounceSeconds = 0.35f;
    static constexpr float kCrashSeconds = 0.6f;
    static constexpr float kPopSeconds = 0.35f;
    static constexpr float kPopPeak = 1.2f;
    static constexpr float kAppearSeconds = 0.2f;
    static constexpr float kDotSeconds = 0.12f;
    static constexpr float kBurnSeconds = 0.3f;
    static constexpr float kBurnPeak = 1.15f;
    static constexpr float kArriveHop = 0.8f;
    static constexpr float kBumpSeconds = 0.15f;
    static constexpr float kBumpPeak = 1.25f;

    static Matrix4 Pose(const Animator& animator, float time);
    // The size of a pop at that age: up to the peak quickly, then down to 0 and staying there.
    static float PopScale(float age);
    // The size of a growing entry at that age: 0 at first, past 1 briefly, then 1 after `seconds`.
    static float AppearScale(float age, float seconds);
    // The size of a burning car at that age: a short flare to the peak, then down to 0.
    static float BurnScale(float age);
    // The size of a bumped label at that age: up to the peak and back to 1 after kBumpSeconds.
    static float BumpScale(float age);
};

}  // namespace engine
