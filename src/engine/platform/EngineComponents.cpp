// SPDX-License-Identifier: MIT
#include "engine/platform/EngineComponents.hpp"

#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/scene/SceneComponents.hpp"
#include "engine/ui/UiComponents.hpp"

namespace engine {

// Passes one registry through the scene, physics, render and user interface folders in turn, each
// adding its own component types to it.
void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterSceneComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
}

}  // namespace engine
