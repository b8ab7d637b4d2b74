#pragma once

#include "engine/core/Math.hpp"

namespace engine {

class Animator;

// The short procedural animations an Animator's parameters drive, as a pose in the object's own
// space: "bounce" squashes and stretches for a moment, "crash" jolts and leaves the object
// knocked askew, "pop" swells a little and shrinks away to nothing (a spent gate), any other
// trigger pulses like a bounce.
class AnimationPoses final {
public:
    static constexpr float kBounceSeconds = 0.35f;
    static constexpr float kCrashSeconds = 0.6f;
    static constexpr float kPopSeconds = 0.35f;
    static constexpr float kPopPeak = 1.2f;

    static Matrix4 Pose(const Animator& animator, float time);
    // The size of a pop at that age: up to the peak quickly, then down to 0 and staying there.
    static float PopScale(float age);
};

}  // namespace engine
