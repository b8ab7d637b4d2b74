#pragma once

#include "engine/core/Math.hpp"

namespace engine {

class Animator;

// The short procedural animations an Animator's parameters drive, as a pose in the object's own
// space: "bounce" squashes and stretches for a moment, "crash" jolts and leaves the object
// knocked askew, any other trigger pulses like a bounce.
class AnimationPoses final {
public:
    static constexpr float kBounceSeconds = 0.35f;
    static constexpr float kCrashSeconds = 0.6f;

    static Matrix4 Pose(const Animator& animator, float time);
};

}  // namespace engine
