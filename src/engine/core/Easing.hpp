// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>

namespace engine {

// Easing curves for short motions: each maps progress 0..1 (clamped) to an eased 0..1, so that a
// pop, a fly or a slide starts and ends the way the eye expects instead of moving linearly.
namespace Easing {

constexpr float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Starts slowly, ends fast: for things that leave (a coin flying off, a banner shrinking away).
constexpr float InQuad(float t) {
    t = Clamp01(t);
    return t * t;
}

// Starts fast, settles gently: for things that arrive (a panel sliding in).
constexpr float OutCubic(float t) {
    t = Clamp01(t);
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

// Overshoots a little past 1 before settling: for things that pop in.
constexpr float OutBack(float t) {
    constexpr float kOvershoot = 1.70158f;
    t = Clamp01(t);
    const float u = t - 1.0f;
    return 1.0f + (kOvershoot + 1.0f) * u * u * u + kOvershoot * u * u;
}

}  // namespace Easing

}  // namespace engine
