// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

class ComponentRegistry;

// Makes the collision world's components (the box collider) nameable in templates and scenes.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
