// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/GameObject.hpp"

#include <memory>
#include <vector>

namespace Sketchway {

// One point of a drawn route: a fixed world position and, optionally, the marker object shown
// there. Nodes are shared between the car's own list and the level's route; the last owner to let
// go removes the marker.
class PathNode final {
public:
    // Fired on the marker's animator, if it has one, as the node is made.
    static constexpr const char* kPlacedTrigger = "dot";

    explicit PathNode(engine::Vector3 at);
    // Takes the marker's world position now; later moves of the marker do not move the node.
    explicit PathNode(const engine::Ref<engine::GameObject>& go);
    PathNode(const PathNode&) = delete;
    PathNode& operator=(const PathNode&) = delete;
    ~PathNode();

    engine::Vector3 Position() const noexcept { return position; }
    const engine::Ref<engine::GameObject>& marker() const noexcept { return _marker; }

    // Removes the marker object, for every list that holds this node.
    void destroy();

private:
    engine::Vector3 position;
    engine::Ref<engine::GameObject> _marker;
};

// The route as the cars share it: nodes in drawing order.
using NodeList = std::vector<std::shared_ptr<PathNode>>;

}  // namespace Sketchway
