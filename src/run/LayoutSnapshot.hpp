// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Json.hpp"
#include "engine/render/RenderList.hpp"
#include "engine/render/TextMeasure.hpp"

#include <filesystem>

namespace engine {
class Scene;
}

namespace Pellworth {

// The screen as the player sees it this frame, item by item, in points of the 1080 x 1920
// reference screen from the bottom left: the leader car, the home and the finish, every world
// label where it is drawn and every widget of the heads-up display. A headless run works it out
// with the same measures and placement the window draws with.
class LayoutSnapshot final {
public:
    // `fontFile` empty: the font the window would find.
    explicit LayoutSnapshot(const std::filesystem::path& fontFile = {});

    // Fills the trace's layout event: "screen", the screen's size in points (wider than 1080 in a
    // landscape window), and "items", `[{"name", "kind", "text", "rect": [x, y, w, h]}]`, empty
    // while the scene has no camera. A text also gives "size", the height its letters are drawn
    // at, and when it is broken onto lines, "lines", each line's text top first.
    void Describe(const engine::Scene& scene, engine::JsonDocument& event);

private:
    engine::TextMeasure _measure;
    engine::RenderList _list;  // keeps its storage from snapshot to snapshot
};

}  // namespace Pellworth
