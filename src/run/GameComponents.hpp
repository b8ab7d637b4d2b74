#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Pellworth {

// Makes every component type of the game, the engine's own included, nameable in templates and scenes.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace Pellworth
