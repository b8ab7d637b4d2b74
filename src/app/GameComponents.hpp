#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Pellworth {

// Makes every component type of the game nameable in templates and scenes.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace Pellworth
