// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/render/LabelPlacer.hpp"
#include "engine/render/RenderList.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class GameObject;
class Image;
class Scene;
class TextMeasure;

// One line of a text where it is drawn, in its coloured runs.
struct ScreenTextLine {
    Rect rect;
    std::vector<TextRun> runs;
};

// A text fitted to a width: the pixel size it is drawn at and its lines, top first.
struct FittedText {
    float size = 0.0f;
    std::vector<std::vector<TextRun>> lines;
};

// A widget of the user interface as the screen shows it, in pixels from the bottom left.
struct ScreenWidget {
    const GameObject* object = nullptr;
    std::string kind;  // "text", "button" or "panel"
    std::string text;
    Rect rect;
    // What the overlay draws there: the picture, or the text at its size in pixels.
    const Image* image = nullptr;
    const Text* textComponent = nullptr;
    float fontSize = 0.0f;
    // A text's lines where they are drawn, top first; `rect` holds them all.
    std::vector<ScreenTextLine> lines;
};

// Where everything lies on the screen, worked out without GL: the widgets of the canvases, the
// world's labels placed clear of them and how much of an object the camera sees. The overlay
// draws from the same boxes, so a headless run reports what a window would show.
class ScreenLayout final {
public:
    // Screen pixels per point of the reference screen, as the scene's canvas scales it.
    static float PointScale(const Scene& scene, int width, int height);

    // The pixel size a text is drawn at so that it is no wider than `width`: `size`, or smaller.
    static float FittedSize(std::string_view text, float size, float width, const TextMeasure& measure);

    // Under this share of its own size a shrinking text that may break onto another line does so
    // rather than shrink further: smaller letters are no longer read at a glance.
    static constexpr float kReadableShare = 0.7f;

    // How a text is drawn within `width` pixels from its `size`: on one line at its size, smaller
    // when it must shrink to fit, or broken onto the fewest lines (up to its most, at the breaks
    // its runs allow or at its spaces) that keep it at a readable size, each line as short as
    // the breaks allow. It never grows past `size`.
    static FittedText Fit(const Text& text, float size, float width, const TextMeasure& measure);

    // Where a canvas text's lines are drawn: measured, one under the other, the whole block
    // centred on its rectangle's height and each line centred on it or aligned to one of its sides.
    static std::vector<ScreenTextLine> TextLines(const GameObject& object, const Text& text, const FittedText& fitted,
                                                 const TextMeasure& measure);

    // Every visible widget of the scene's canvases, in the order they are drawn.
    static std::vector<ScreenWidget> Widgets(const Scene& scene, const TextMeasure& measure);

    // The world labels where they are drawn, clear of the widgets and of each other.
    static std::vector<PlacedLabel> Labels(const std::vector<WorldLabel>& labels, const Camera& camera,
                                           const std::vector<ScreenWidget>& widgets, Vector2 screen, float scale,
                                           const TextMeasure& measure);

    // What shows of an object's meshes (its children's included) through the camera, clipped to
    // the screen; nothing when none of it is in view.
    static std::optional<Rect> ObjectRect(const GameObject& object, const Camera& camera);
};

}  // namespace engine
