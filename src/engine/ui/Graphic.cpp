// SPDX-License-Identifier: MIT
#include "engine/ui/Graphic.hpp"

#include "engine/scene/SettingsReader.hpp"

namespace engine {

// Reads the settings shared by graphics; a derived class calls it from its own Deserialize.
void Graphic::ReadGraphicSettings(SettingsReader& settings) {
    settings.ReadColor("color", _color);
    settings.Read("raycastTarget", _raycastTarget);
}

}  // namespace engine
