#pragma once

namespace engine {

class ComponentRegistry;

// Makes the scene's own components (the camera) nameable in templates and scenes.
void RegisterSceneComponents(ComponentRegistry& registry);

}  // namespace engine
