// SPDX-License-Identifier: MIT
#include "engine/ui/Image.hpp"

#include "engine/scene/SettingsReader.hpp"

namespace engine {

// Reads the picture's name here and leaves the shared settings to the base class.
void Image::Deserialize(SettingsReader& settings) {
    settings.Read("sprite", _sprite);
    ReadGraphicSettings(settings);
}

}  // namespace engine
