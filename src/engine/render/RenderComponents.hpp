// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

class ComponentRegistry;

// Makes the renderer's components (meshes, lines, particles, the animator) nameable in templates
// and scenes.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
