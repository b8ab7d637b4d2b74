#pragma once

namespace engine {

class ComponentRegistry;

// Makes the engine's own components (camera, colliders, …) nameable in templates and scenes.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
