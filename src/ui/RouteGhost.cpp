// SPDX-License-Identifier: MIT
#include "ui/RouteGhost.hpp"

#include "engine/core/Easing.hpp"

#include <algorithm>
#include <cmath>

namespace Pellworth {

namespace {
// A hint point this close to the car is where the stroke starts anyway.
constexpr float kOnTheCar = 0.5f;
}  // namespace

// Fills _points and _distances side by side: the same index means the same point in both. A route
// that ends up with fewer than two points leaves both empty, so empty() holds and no pose is
// shown.
RouteGhost::RouteGhost(engine::Vector3 car, const std::vector<engine::Vector2>& route) {
    if (route.empty()) {
        return;
    }
    // The ghost lies on the ground, as a drawn route does.
    const engine::Vector3 start(car.x, 0.0f, car.z);
    const engine::Vector3 first(route.front().x, 0.0f, route.front().y);
    // A hint that begins 0.3 from the car starts the ghost at the hint's own first point; one that
    // begins 2.0 away gets the car's place put in front.
    if (glm::distance(start, first) > kOnTheCar) {
        _points.push_back(start);
    }
    for (const engine::Vector2& point : route) {
        const engine::Vector3 next(point.x, 0.0f, point.y);
        // Repeated points are dropped, so neighbours are always some way apart and GrowTo has a
        // real span to divide by.
        if (_points.empty() || glm::distance(_points.back(), next) > 1e-4f) {
            _points.push_back(next);
        }
    }
    float along = 0.0f;
    for (std::size_t i = 0; i < _points.size(); ++i) {
        // Points at x = 0, 3 and 7 on one line give the distances 0, 3 and 7.
        along += i == 0 ? 0.0f : glm::distance(_points[i - 1], _points[i]);
        _distances.push_back(along);
    }
    if (_points.size() < 2) {
        _points.clear();
        _distances.clear();
    }
}

float RouteGhost::growSeconds() const {
    // A length of 28 grows in 2 seconds; 7 would take 0.5 and is held to 1.2, 70 would take 5 and
    // is cut to 3.5.
    return std::clamp(length() / kGrowSpeed, kShortestGrowSeconds, kLongestGrowSeconds);
}

float RouteGhost::runSeconds() const { return growSeconds() + kHoldSeconds + kFadeSeconds; }

float RouteGhost::cycleSeconds() const { return runSeconds() + kPauseSeconds; }

RouteGhost::Pose RouteGhost::Looping(float seconds) const {
    // Written as a negated comparison so that NaN is turned away along with negative times.
    if (empty() || !(seconds >= 0.0f)) {
        return {};
    }
    // With a length of 28 a run lasts 2.9 seconds and a cycle 3.5, so second 4.0 shows the same
    // pose as second 0.5.
    return InRun(std::fmod(seconds, cycleSeconds()));
}

RouteGhost::Pose RouteGhost::Once(float seconds) const {
    if (empty() || !(seconds >= 0.0f) || seconds >= runSeconds()) {
        return {};
    }
    return InRun(seconds);
}

RouteGhost::Pose RouteGhost::InRun(float seconds) const {
    Pose pose;
    // Looping gets here during the pause; Once has already turned such times away.
    if (seconds >= runSeconds()) {
        return pose;
    }
    const float grow = growSeconds();
    // Eased, so that the tip sets off briskly and slows into the route's end as a finger would.
    GrowTo(length() * engine::Easing::OutCubic(seconds / grow), pose);
    pose.shown = true;
    // Zero or less while the ghost grows and holds. With a growth of 2 seconds, second 2.65 is
    // 0.25 into the fade, half of it, and the alpha is 0.75.
    const float fading = seconds - grow - kHoldSeconds;
    pose.alpha = fading <= 0.0f ? 1.0f : 1.0f - engine::Easing::InQuad(fading / kFadeSeconds);
    return pose;
}

void RouteGhost::GrowTo(float distance, Pose& pose) const {
    pose.points.push_back(_points.front());
    pose.tip = _points.front();
    for (std::size_t i = 1; i < _points.size(); ++i) {
        if (_distances[i] <= distance) {
            pose.points.push_back(_points[i]);
            pose.tip = _points[i];
            continue;
        }
        const float span = _distances[i] - _distances[i - 1];
        // With distances 0, 3 and 7 and a distance of 5, the points at 0 and 3 are passed and t is
        // 2 / 4, so the tip lies halfway along the last span.
        const float t = span > 0.0f ? (distance - _distances[i - 1]) / span : 1.0f;
        pose.tip = glm::mix(_points[i - 1], _points[i], std::clamp(t, 0.0f, 1.0f));
        // At t = 0 the tip is the point pushed just before, which must not be doubled.
        if (t > 0.0f) {
            pose.points.push_back(pose.tip);
        }
        break;
    }
}

}  // namespace Pellworth
