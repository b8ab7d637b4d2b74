#include "engine/ui/Text.hpp"

#include "engine/core/SettingsReader.hpp"

namespace engine {

void Text::Deserialize(SettingsReader& settings) {
    settings.Read("text", _text);
    settings.ReadColor("color", _color);
    settings.Read("fontSize", _fontSize);
}

}  // namespace engine
