// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// World axes as the game sees them: y is up, a transform's forward is its +z.
inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};

inline Quaternion IdentityRotation() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation from Euler angles in degrees, applied about z, then x, then y, as level designers
// are used to from mainstream engines.
Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
inline Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

// Vectors count as equal when the squared length of their difference is below 1e-10.
bool Approximately(Vector3 a, Vector3 b);
bool IsZero(Vector3 v);

// Angle in degrees (0 to 180) between two directions; 0 when either is (almost) zero.
float Angle(Vector3 from, Vector3 to);

// a + b held at the ends of int's range, for counters a long-lived save could push over the top.
constexpr int SaturatingAdd(int a, int b) noexcept {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    constexpr std::int64_t low = std::numeric_limits<int>::min();
    constexpr std::int64_t high = std::numeric_limits<int>::max();
    return static_cast<int>(sum < low ? low : (sum > high ? high : sum));
}

}  // namespace engine
