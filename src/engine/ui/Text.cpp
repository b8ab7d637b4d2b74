// SPDX-License-Identifier: MIT
#include "engine/ui/Text.hpp"

#include "engine/scene/SettingsReader.hpp"

#include <fmt/format.h>

namespace engine {

// Keeps a text in step with its coloured runs and tells watchers when the joined string changes.
// Both setters replace the runs before they compare strings, so colours can change without a
// notification: setting the runs "Go" and "!" over the text "Go!" only recolours it.
void Text::SetText(std::string text) {
    _runs.clear();
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    Changed();
}

void Text::SetRuns(std::vector<TextRun> runs) {
    std::string text;
    for (const TextRun& run : runs) {
        text += run.text;
    }
    _runs = std::move(runs);
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    Changed();
}

void Text::Changed() {
    const std::string current = _text;  // a listener may set the text again
    _changed.OnNext(current);
}

void Text::Deserialize(SettingsReader& settings) {
    settings.Read("text", _text);
    settings.Read("fontSize", _fontSize);
    settings.Read("shrinkToFit", _shrinkToFit);
    settings.Read("maxLines", _maxLines);
    // Both ends are allowed, so 1 and 4 pass; a value outside is reported here, whereas
    // SetMaxLines clamps it.
    if (_maxLines < 1 || _maxLines > kMostLines) {
        settings.Fail("maxLines", fmt::format("a whole number of lines from 1 to {}", kMostLines));
    }
    settings.ReadEnum("alignment", _alignment,
                      {{"left", TextAnchor::Left}, {"center", TextAnchor::Center}, {"right", TextAnchor::Right}});
    ReadGraphicSettings(settings);
}

}  // namespace engine
