/*
 * Registers EnterPoint under the text name by which scene content asks for it.
 */
#include "app/GameComponents.hpp"

#include "app/EnterPoint.hpp"
#include "engine/core/ComponentRegistry.hpp"

namespace Pellworth {

void RegisterGameComponents(engine::ComponentRegistry& registry) { registry.Register<EnterPoint>("EnterPoint"); }

}  // namespace Pellworth
