// SPDX-License-Identifier: MIT
#include "vehicles/PathNode.hpp"

#include "engine/render/Animator.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"

namespace Sketchway {

PathNode::PathNode(engine::Vector3 at) : position(at) {}

PathNode::PathNode(const engine::Ref<engine::GameObject>& go)
    : position(go ? go->transform().position() : engine::Vector3(0.0f)), _marker(go) {
    // The marker pops up where the finger put the point, in the frame the point is placed.
    if (go) {
        if (auto* animator = go->GetComponent<engine::Animator>()) {
            animator->SetTrigger(kPlacedTrigger);
        }
    }
}

PathNode::~PathNode() { destroy(); }

void PathNode::destroy() {
    if (_marker) {
        engine::Destroy(_marker);
    }
    _marker = {};
}

}  // namespace Sketchway
