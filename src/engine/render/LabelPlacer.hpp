// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/render/RenderList.hpp"
#include "engine/ui/RectTransform.hpp"

#include <string>
#include <vector>

namespace engine {

class Camera;
class TextMeasure;

// A world label where it will be drawn this frame, in screen pixels from the bottom left.
struct PlacedLabel {
    std::string role;
    std::string text;
    Vector4 color{1.0f};
    float fontSize = 0.0f;  // pixels
    Rect rect;              // the text's box
};

// Where the world's labels go on the screen so that none covers another or the user interface: a
// label that would fall under an element of the interface or over the screen's edge moves clear
// of it when a short shift does, and fades otherwise; of two labels that would cover each other
// the one of lower priority fades (the nearer one of equal priority stays). Text height stays
// within a readable range however far its object is.
class LabelPlacer final {
public:
    // Text heights in points of the reference screen.
    static constexpr float kSmallestText = 40.0f;
    static constexpr float kLargestText = 96.0f;

    // One label seen from the camera: its centre on the screen and its distance in front.
    struct Candidate {
        const WorldLabel* label = nullptr;
        Vector2 centre{0.0f};
        float depth = 0.0f;
    };

    // The labels in front of the camera.
    static std::vector<Candidate> Project(const std::vector<WorldLabel>& labels, const Camera& camera);

    // `blockers` are the interface's rectangles and `screen` the screen's size, both in pixels;
    // `scale` is pixels per reference point. Labels come out in the order they are to be drawn.
    static std::vector<PlacedLabel> Place(const std::vector<Candidate>& candidates, const std::vector<Rect>& blockers,
                                          Vector2 screen, float scale, const TextMeasure& measure);

    // True when two rectangles share more than an edge.
    static bool Overlap(const Rect& a, const Rect& b);
};

}  // namespace engine
