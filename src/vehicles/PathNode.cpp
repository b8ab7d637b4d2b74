#include "vehicles/PathNode.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"

namespace Sketchway {

PathNode::PathNode(engine::Vector3 at) : position(at) {}

PathNode::PathNode(const engine::Ref<engine::GameObject>& go)
    : position(go ? go->transform().position() : engine::Vector3(0.0f)), _marker(go) {}

PathNode::~PathNode() { destroy(); }

void PathNode::destroy() {
    if (_marker) {
        engine::Destroy(_marker);
    }
    _marker = {};
}

}  // namespace Sketchway
