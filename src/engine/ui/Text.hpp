#pragma once

#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/ui/Graphic.hpp"

#include <string>

namespace engine {

class SettingsReader;

enum class TextAnchor { Left, Center, Right };

// A line of text: on the screen canvas, or standing in the world over its object. Labels let
// fingers through unless told otherwise, so a prompt never swallows a tap.
class Text final : public Graphic {
public:
    Text() : Graphic(false) {}

    const std::string& text() const noexcept { return _text; }
    // Tells the listeners of textChanged only when the text really changes.
    void SetText(std::string text);

    float fontSize() const noexcept { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }

    TextAnchor alignment() const noexcept { return _alignment; }
    void SetAlignment(TextAnchor alignment) noexcept { _alignment = alignment; }

    // Every new text, for watchers outside the game such as the headless trace.
    Observable<std::string> textChanged() const { return _changed.AsObservable(); }

    // "text", "color", "fontSize", "alignment" ("left", "center", "right"), "raycastTarget".
    void Deserialize(SettingsReader& settings) override;

private:
    std::string _text;
    float _fontSize = 48.0f;
    TextAnchor _alignment = TextAnchor::Center;
    Subject<std::string> _changed;
};

}  // namespace engine
