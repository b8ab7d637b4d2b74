// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "vehicles/PathNode.hpp"

#include <vector>

namespace Pellworth {

// Distances along the route the convoy drives: the length of road from its first node to each
// node, kept up as nodes are appended, so a point a given way along the road is found by a binary
// search. Before its first node the road goes on straight back, against its first direction.
class RouteTrack final {
public:
    // A place on the road: where it is, which way the road runs there, the first node ahead of it
    // and how far along the road it lies (below 0 before the first node).
    struct Placement {
        engine::Vector3 point{0.0f};
        engine::Vector3 direction{0.0f};
        int nextNode = 0;
        float arc = 0.0f;
    };

    // Takes in the nodes appended since the last call. Nodes are only appended during a level; a
    // shorter list is a new route and is measured afresh.
    void Follow(const Sketchway::NodeList& nodes);

    float length() const noexcept { return _lengths.empty() ? 0.0f : _lengths.back(); }

    // The place `arc` along the followed road; a road of one node runs along `fallbackDirection`.
    Placement At(const Sketchway::NodeList& nodes, float arc, engine::Vector3 fallbackDirection) const;

    // How far along the road a car at `point` is that heads for node `target`: it lies between that
    // node and the one before it, or before the first node when it heads for that.
    float ArcNear(const Sketchway::NodeList& nodes, engine::Vector3 point, int target) const;

private:
    engine::Vector3 FirstDirection(engine::Vector3 fallbackDirection) const;

    std::vector<float> _lengths;
    // The direction of the first segment of any length; zero until there is one.
    engine::Vector3 _firstDirection{0.0f};
};

}  // namespace Pellworth
