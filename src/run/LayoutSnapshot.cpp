// SPDX-License-Identifier: MIT
#include "run/LayoutSnapshot.hpp"

#include "engine/render/ScreenLayout.hpp"
#include "engine/render/UiOverlay.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "game/FinishView.hpp"
#include "track/HomeView.hpp"
#include "ui/CarCounterUIView.hpp"
#include "vehicles/CarObject.hpp"

#include <cmath>
#include <string>

namespace Pellworth {

namespace {

// Points to a hundredth, so that two runs of one script write one trace.
double Rounded(float value) { return std::round(static_cast<double>(value) * 100.0) / 100.0; }

// Divides by `scale`, the pixels to one point, so the trace reads the same at every window size:
// at a scale of 0.5, a rect 100 pixels wide is written as 200 points. The array's order is x, y,
// width, height.
engine::JsonDocument Item(std::string_view name, std::string_view kind, const engine::Rect& pixels, float scale) {
    engine::JsonDocument item = engine::JsonDocument::object();
    item["name"] = name;
    item["kind"] = kind;
    item["rect"] = engine::JsonDocument::array({Rounded(pixels.x() / scale), Rounded(pixels.y() / scale),
                                                Rounded(pixels.width() / scale), Rounded(pixels.height() / scale)});
    return item;
}

// Goes through the scene's roots in order and stops at the first that holds a T, so of several the
// one under the earliest root is described. The pointer belongs to the scene; null means there is
// no T.
template <typename T>
const engine::GameObject* Find(const engine::Scene& scene) {
    for (const engine::GameObject* root : scene.rootObjects()) {
        if (const auto* found = root->GetComponentInChildren<T>()) {
            return &found->gameObject();
        }
    }
    return nullptr;
}

}  // namespace

LayoutSnapshot::LayoutSnapshot(const std::filesystem::path& fontFile)
    : _measure(fontFile.empty() ? engine::UiOverlay::FindFont() : fontFile) {}

void LayoutSnapshot::Describe(const engine::Scene& scene, engine::JsonDocument& event) {
    // Set before the camera is looked up, so that an event without a camera still carries an empty
    // list; "screen" is then left out.
    event["items"] = engine::JsonDocument::array();
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        return;
    }
    const int width = camera->pixelWidth();
    const int height = camera->pixelHeight();
    // Pixels to one point. Every rect and font size below is worked out in pixels and divided by
    // this one number as it is written.
    const float scale = engine::ScreenLayout::PointScale(scene, width, height);
    event["screen"] = engine::JsonDocument::array(
        {Rounded(static_cast<float>(width) / scale), Rounded(static_cast<float>(height) / scale)});
    // Taken after the last key is added: a new key may move the event's items in memory.
    engine::JsonDocument& items = event["items"];

    // The names the trace uses, whatever the objects are called in the scene. One the scene lacks
    // stays null and is skipped, and so is one that yields no rect.
    const struct {
        const char* name;
        const engine::GameObject* object;
    } objects[] = {{"leader", Find<Sketchway::CarObject>(scene)},
                   {"home", Find<HomeView>(scene)},
                   {"finish", Find<FinishView>(scene)}};
    for (const auto& [name, object] : objects) {
        if (object) {
            if (const auto rect = engine::ScreenLayout::ObjectRect(*object, *camera)) {
                items.push_back(Item(name, "object", *rect, scale));
            }
        }
    }

    // Without a current clock the labels are collected as at time zero.
    _list.Collect(scene, engine::Time::HasCurrent() ? engine::Time::time() : 0.0f);
    // Worked out ahead of the labels, because their placement takes the widgets as input; the same
    // list is written out further down.
    const std::vector<engine::ScreenWidget> widgets = engine::ScreenLayout::Widgets(scene, _measure);
    const engine::Vector2 screen(static_cast<float>(width), static_cast<float>(height));
    for (const engine::PlacedLabel& label :
         engine::ScreenLayout::Labels(_list.labels(), *camera, widgets, screen, scale, _measure)) {
        engine::JsonDocument item = Item(label.role, "label", label.rect, scale);
        item["text"] = label.text;
        items.push_back(std::move(item));
    }

    // The count over the leader car is drawn on the canvas but stands for the car: a label.
    const engine::GameObject* counter = nullptr;
    if (const engine::GameObject* found = Find<CarCounterUIView>(scene)) {
        counter = found;
    }
    for (const engine::ScreenWidget& widget : widgets) {
        // Matched by the object itself and not by its name, so renaming the counter in the scene
        // does not change the trace.
        const bool count = widget.object == counter;
        engine::JsonDocument item =
            Item(count ? "leaderCount" : widget.object->name(), count ? "label" : widget.kind, widget.rect, scale);
        if (!widget.text.empty()) {
            item["text"] = widget.text;
        }
        // Only a widget with a text component has a letter height to give; it is in pixels like
        // the rects and is scaled the same way.
        if (widget.textComponent) {
            item["size"] = Rounded(widget.fontSize / scale);
        }
        // A text on a single line is already whole in "text", so "lines" appears from two lines
        // up.
        if (widget.lines.size() > 1) {
            engine::JsonDocument lines = engine::JsonDocument::array();
            for (const engine::ScreenTextLine& line : widget.lines) {
                // A line may be made of several runs; they are joined, and only their text is
                // kept.
                std::string text;
                for (const engine::TextRun& run : line.runs) {
                    text += run.text;
                }
                lines.push_back(std::move(text));
            }
            item["lines"] = std::move(lines);
        }
        items.push_back(std::move(item));
    }
}

}  // namespace Pellworth
