/*
 * Announces a label's new text to its watchers; Deserialize writes the fields directly, so loading
 * announces nothing.
 */
#include "engine/ui/Text.hpp"

#include "engine/scene/SettingsReader.hpp"

namespace engine {

void Text::SetText(std::string text) {
    // This also ends the round when a listener sets the same text again from within the
    // announcement.
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    const std::string current = _text;  // a listener may set the text again
    _changed.OnNext(current);
}

void Text::Deserialize(SettingsReader& settings) {
    settings.Read("text", _text);
    settings.Read("fontSize", _fontSize);
    settings.ReadEnum("alignment", _alignment,
                      {{"left", TextAnchor::Left}, {"center", TextAnchor::Center}, {"right", TextAnchor::Right}});
    ReadGraphicSettings(settings);
}

}  // namespace engine
