// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

class ComponentRegistry;

// Makes the scene's own components (the camera and its rig) nameable in templates and scenes.
void RegisterSceneComponents(ComponentRegistry& registry);

}  // namespace engine
