// SPDX-License-Identifier: MIT
#include "vehicles/RouteTrack.hpp"

#include "vehicles/Motion.hpp"

#include <algorithm>
#include <iterator>

namespace Pellworth {

namespace {
// Measures a polyline of nodes by running length and converts between a distance along it and a
// place on it. Follow must run after nodes are appended, since At and ArcNear read its stored
// lengths together with the list passed to them. At turns a distance into a point, a direction and
// a next node; ArcNear goes the other way, from a point and a target node to a distance.
engine::Vector3 NodeAt(const Sketchway::NodeList& nodes, std::size_t index) { return nodes[index]->Position(); }
}  // namespace

void RouteTrack::Follow(const Sketchway::NodeList& nodes) {
    if (nodes.size() < _lengths.size()) {
        _lengths.clear();
        _firstDirection = engine::Vector3(0.0f);
    }
    // Resumes at the first unmeasured node; earlier ones are not read again. Nodes at 0, 3 and 7
    // on a line give lengths 0, 3, 7.
    for (std::size_t i = _lengths.size(); i < nodes.size(); ++i) {
        if (i == 0) {
            _lengths.push_back(0.0f);
            continue;
        }
        const engine::Vector3 segment = NodeAt(nodes, i) - NodeAt(nodes, i - 1);
        // Coinciding nodes at the start leave this zero, so a later segment with a usable length
        // sets it.
        if (engine::IsZero(_firstDirection)) {
            _firstDirection = Sketchway::SafeNormalize(segment);
        }
        _lengths.push_back(_lengths.back() + glm::length(segment));
    }
}

engine::Vector3 RouteTrack::FirstDirection(engine::Vector3 fallbackDirection) const {
    return engine::IsZero(_firstDirection) ? Sketchway::SafeNormalize(fallbackDirection) : _firstDirection;
}

RouteTrack::Placement RouteTrack::At(const Sketchway::NodeList& nodes, float arc,
                                     engine::Vector3 fallbackDirection) const {
    // Nodes not yet followed are ignored, which keeps both lists within range.
    const std::size_t count = std::min(nodes.size(), _lengths.size());
    if (count == 0) {
        return Placement{.arc = arc};
    }
    if (arc <= 0.0f || count == 1) {
        const engine::Vector3 direction = FirstDirection(fallbackDirection);
        // An arc of -2 lies 2 behind the first node; with a single node, a positive arc is held at
        // 0.
        const float before = std::min(arc, 0.0f);
        return Placement{.point = NodeAt(nodes, 0) + direction * before,
                         .direction = direction,
                         .nextNode = arc < 0.0f ? 0 : 1,
                         .arc = before};
    }
    const auto lengths = _lengths.begin();
    // The search is for strictly greater lengths, so a node exactly at `arc` counts as passed and
    // repeated nodes are skipped. With lengths 0, 3, 7, arc 5 finds index 2 and lands 2 beyond
    // node 1.
    const auto end = lengths + static_cast<std::ptrdiff_t>(count);
    // The first node further along than `arc`; the place lies on the segment that ends there.
    const auto ahead = std::upper_bound(lengths + 1, end, arc);
    // At or past the end the place stays on the last node, and `nextNode` equals the node count,
    // one past the last index.
    if (ahead == end) {
        const engine::Vector3 last = NodeAt(nodes, count - 1);
        const engine::Vector3 direction = Sketchway::SafeNormalize(last - NodeAt(nodes, count - 2));
        return Placement{.point = last,
                         .direction = engine::IsZero(direction) ? FirstDirection(fallbackDirection) : direction,
                         .nextNode = static_cast<int>(count),
                         .arc = _lengths[count - 1]};
    }
    const auto next = static_cast<std::size_t>(std::distance(lengths, ahead));
    const engine::Vector3 from = NodeAt(nodes, next - 1);
    const engine::Vector3 direction = Sketchway::SafeNormalize(NodeAt(nodes, next) - from);
    return Placement{.point = from + direction * (arc - _lengths[next - 1]),
                     .direction = direction,
                     .nextNode = static_cast<int>(next),
                     .arc = arc};
}

float RouteTrack::ArcNear(const Sketchway::NodeList& nodes, engine::Vector3 point, int target) const {
    const std::size_t count = std::min(nodes.size(), _lengths.size());
    if (count == 0) {
        return 0.0f;
    }
    if (target <= 0 || count == 1) {
        // Heading for the first node: on the road's straight continuation behind it.
        return std::min(0.0f, glm::dot(point - NodeAt(nodes, 0), FirstDirection(engine::Vector3(0.0f))));
    }
    // A target past the end, such as the one At gives there, is measured on the last segment.
    const std::size_t to = std::min(static_cast<std::size_t>(target), count - 1);
    const engine::Vector3 from = NodeAt(nodes, to - 1);
    const float segment = _lengths[to] - _lengths[to - 1];
    const float along = glm::dot(point - from, Sketchway::SafeNormalize(NodeAt(nodes, to) - from));
    // The clamp keeps a car that is off the segment's ends between its two nodes: with lengths 0,
    // 3, 7 and target 2, 5 along becomes 4, giving 7.
    return _lengths[to - 1] + std::clamp(along, 0.0f, segment);
}

}  // namespace Pellworth
