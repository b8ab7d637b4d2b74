// SPDX-License-Identifier: MIT
#include "engine/scene/SceneComponents.hpp"

#include "engine/scene/Camera.hpp"
#include "engine/scene/CameraRig.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace engine {

// Ties each component type to the string content uses for it, so changing a string breaks content
// that names it.
void RegisterSceneComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<CameraRig>("CameraRig");
}

}  // namespace engine
