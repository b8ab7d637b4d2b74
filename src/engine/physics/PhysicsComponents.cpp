// SPDX-License-Identifier: MIT
#include "engine/physics/PhysicsComponents.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace engine {

// Enters the box collider type in the caller's registry under a literal string, so renaming the
// class leaves that name unchanged.
void RegisterPhysicsComponents(ComponentRegistry& registry) { registry.Register<BoxCollider>("BoxCollider"); }

}  // namespace engine
