// SPDX-License-Identifier: MIT
#include "engine/core/Math.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Builds rotations and compares vectors by squared length, which spares a square root: 1e-10 here
// means a length of 1e-5.
constexpr float kSquaredEpsilon = 1e-10f;
}

Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
    const Quaternion aboutX = glm::angleAxis(glm::radians(xDegrees), kRight);
    const Quaternion aboutY = glm::angleAxis(glm::radians(yDegrees), kUp);
    const Quaternion aboutZ = glm::angleAxis(glm::radians(zDegrees), kForward);
    // The rightmost factor turns a vector first, so swapping factors changes the result.
    return aboutY * aboutX * aboutZ;
}

bool Approximately(Vector3 a, Vector3 b) { return IsZero(a - b); }

bool IsZero(Vector3 v) { return glm::dot(v, v) < kSquaredEpsilon; }

float Angle(Vector3 from, Vector3 to) {
    if (IsZero(from) || IsZero(to)) {
        return 0.0f;
    }
    const float cosine = glm::dot(glm::normalize(from), glm::normalize(to));
    // Rounding can push the cosine just past 1, where acos would return NaN.
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

}  // namespace engine
