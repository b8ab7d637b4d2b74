// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/ui/Graphic.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SettingsReader;

enum class TextAnchor { Left, Center, Right };

// A stretch of a text in its own colour. The text's alpha still applies, so it fades with the rest.
struct TextRun {
    std::string text;
    std::optional<Vector4> color;  // none: the text's own colour
    // A wrapping line may begin with this run; a text without runs may break at any space.
    bool breakBefore = false;

    bool operator==(const TextRun&) const = default;
};

// A line of text: on the screen canvas, or standing in the world over its object. Labels let
// fingers through unless told otherwise, so a prompt never swallows a tap.
class Text final : public Graphic {
public:
    static constexpr int kMostLines = 4;

    Text() : Graphic(false) {}

    const std::string& text() const noexcept { return _text; }
    // Tells the listeners of textChanged only when the text really changes. Drops any runs.
    void SetText(std::string text);
    // The text in coloured stretches; text() is them one after another.
    void SetRuns(std::vector<TextRun> runs);
    // Empty for a text in one colour.
    const std::vector<TextRun>& runs() const noexcept { return _runs; }

    float fontSize() const noexcept { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }

    // Drawn smaller when it would run past its rectangle's width, never larger than its size.
    bool shrinkToFit() const noexcept { return _shrinkToFit; }
    void SetShrinkToFit(bool shrink) noexcept { _shrinkToFit = shrink; }

    // How many lines a shrinking text may break onto, one under the other, rather than shrink
    // past reading; 1 keeps it on one line.
    int maxLines() const noexcept { return _maxLines; }
    void SetMaxLines(int lines) noexcept { _maxLines = std::clamp(lines, 1, kMostLines); }

    TextAnchor alignment() const noexcept { return _alignment; }
    void SetAlignment(TextAnchor alignment) noexcept { _alignment = alignment; }

    // Every new text, for watchers outside the game such as the headless trace.
    Observable<std::string> textChanged() const { return _changed.AsObservable(); }

    // "text", "color", "fontSize", "shrinkToFit", "maxLines" (1 to kMostLines), "alignment" ("left",
    // "center", "right"), "raycastTarget".
    void Deserialize(SettingsReader& settings) override;

private:
    void Changed();

    std::string _text;
    std::vector<TextRun> _runs;
    float _fontSize = 48.0f;
    bool _shrinkToFit = false;
    int _maxLines = 1;
    TextAnchor _alignment = TextAnchor::Center;
    Subject<std::string> _changed;
};

}  // namespace engine
