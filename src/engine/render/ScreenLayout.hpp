#pragma once

#include "engine/core/Math.hpp"
#include "engine/render/LabelPlacer.hpp"
#include "engine/render/RenderList.hpp"
#include "engine/ui/RectTransform.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class GameObject;
class Image;
class Scene;
class Text;
class TextMeasure;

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

    // The box a canvas text is drawn in: measured, and centred on its rectangle or aligned to one
    // of its sides.
    static Rect TextBox(const GameObject& object, const Text& text, float size, const TextMeasure& measure);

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
