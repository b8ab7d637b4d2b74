// SPDX-License-Identifier: MIT
#include "ui/MenuScreens.hpp"

#include "engine/scene/Scene.hpp"

namespace Pellworth {

// Asks the scene for its system, so each scene answers with its own list.
MenuScreens& MenuScreens::Of(engine::Scene& scene) { return scene.System<MenuScreens>(); }

}  // namespace Pellworth
