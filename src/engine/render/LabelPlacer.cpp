// SPDX-License-Identifier: MIT
#include "engine/render/LabelPlacer.hpp"

#include "engine/render/TextMeasure.hpp"
#include "engine/scene/Camera.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace engine {

namespace {

// A label is let through an element of the interface only this far (in its own heights); farther
// would carry it away from its object.
constexpr float kLongestShift = 1.5f;
// The gap kept between a moved label and what it moved away from, in reference points.
constexpr float kGap = 8.0f;
// A label whose animation has shrunk it below this is gone.
constexpr float kVanished = 0.01f;

bool Inside(const Rect& rect, Vector2 screen) {
    return rect.x() >= 0.0f && rect.y() >= 0.0f && rect.x() + rect.width() <= screen.x &&
           rect.y() + rect.height() <= screen.y;
}

bool HitsAny(const Rect& rect, const std::vector<Rect>& others) {
    return std::any_of(others.begin(), others.end(),
                       [&](const Rect& other) { return LabelPlacer::Overlap(rect, other); });
}

// The rectangle moved up or down clear of every blocker it meets, by the shortest shift that does
// so within reach and on the screen, or nothing.
std::optional<Rect> ClearOf(Rect rect, const std::vector<Rect>& blockers, Vector2 screen, float gap) {
    if (!HitsAny(rect, blockers)) {
        return rect;
    }
    std::optional<Rect> best;
    float shortest = rect.height() * kLongestShift;
    for (const Rect& blocker : blockers) {
        if (!LabelPlacer::Overlap(rect, blocker)) {
            continue;
        }
        for (const float to : {blocker.y() - gap - rect.height(), blocker.y() + blocker.height() + gap}) {
            Rect moved = rect;
            moved.position.y = to;
            const float shift = std::abs(to - rect.y());
            if (shift <= shortest && Inside(moved, screen) && !HitsAny(moved, blockers)) {
                shortest = shift;
                best = moved;
            }
        }
    }
    return best;
}

}  // namespace

bool LabelPlacer::Overlap(const Rect& a, const Rect& b) {
    return a.x() < b.x() + b.width() && b.x() < a.x() + a.width() && a.y() < b.y() + b.height() &&
           b.y() < a.y() + a.height();
}

std::vector<LabelPlacer::Candidate> LabelPlacer::Project(const std::vector<WorldLabel>& labels, const Camera& camera) {
    std::vector<Candidate> candidates;
    candidates.reserve(labels.size());
    for (const WorldLabel& label : labels) {
        const Vector3 screen = camera.WorldToScreenPoint(label.position);
        if (screen.z > camera.nearClipPlane()) {
            candidates.push_back({&label, Vector2(screen), screen.z});
        }
    }
    return candidates;
}

std::vector<PlacedLabel> LabelPlacer::Place(const std::vector<Candidate>& candidates, const std::vector<Rect>& blockers,
                                            Vector2 screen, float scale, const TextMeasure& measure) {
    // Who gets room first: the higher priority, then the nearer, then the earlier.
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Candidate& x = candidates[a];
        const Candidate& y = candidates[b];
        if (x.label->priority != y.label->priority) {
            return x.label->priority > y.label->priority;
        }
        return x.depth < y.depth;
    });
    std::vector<PlacedLabel> placed;
    std::vector<Rect> taken;
    for (const std::size_t index : order) {
        const Candidate& candidate = candidates[index];
        const WorldLabel& label = *candidate.label;
        // An object off the screen takes its label with it.
        if (label.text.empty() || label.color.a <= 0.0f || candidate.centre.x < 0.0f || candidate.centre.y < 0.0f ||
            candidate.centre.x > screen.x || candidate.centre.y > screen.y) {
            continue;
        }
        // A bump never grows a label past the largest; only a label shrinking away gets smaller
        // than the smallest.
        if (label.animation < kVanished) {
            continue;
        }
        const float steady = std::clamp(label.fontSize / label.animation, kSmallestText, kLargestText);
        const float points = std::min(steady * label.animation, kLargestText);
        const float size = points * scale;
        const Vector2 extent = measure.Extent(label.text, size);
        Rect rect{candidate.centre - extent * 0.5f, extent};
        // Over the screen's edge: pushed back in.
        rect.position = glm::clamp(rect.position, Vector2(0.0f), glm::max(screen - extent, Vector2(0.0f)));
        const std::optional<Rect> clear = ClearOf(rect, blockers, screen, kGap * scale);
        if (!clear || HitsAny(*clear, taken)) {
            continue;  // faded: under the interface or under a label that matters more
        }
        taken.push_back(*clear);
        placed.push_back({label.role, label.text, label.color, size, *clear});
    }
    // Drawn least important first, so that nothing of lower priority ever lies on top.
    std::reverse(placed.begin(), placed.end());
    return placed;
}

}  // namespace engine
