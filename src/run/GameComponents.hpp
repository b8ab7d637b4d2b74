// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Pellworth {

// Makes every component type of the game, the engine's own included, nameable in templates and scenes,
// and the game's shapes and effects with them (RegisterGameArt): every program calls it before it reads content.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace Pellworth
