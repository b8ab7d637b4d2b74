// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

class ComponentRegistry;

// Makes the engine's own components (camera, colliders, renderers, user interface) nameable in
// templates and scenes. It sits at the top of the engine because it names every folder's.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
