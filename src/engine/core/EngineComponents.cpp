#include "engine/core/EngineComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Camera.hpp"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<BoxCollider>("BoxCollider");
}

}  // namespace engine
