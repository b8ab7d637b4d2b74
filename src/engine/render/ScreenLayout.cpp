#include "engine/render/ScreenLayout.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextMeasure.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Texts smaller than this many pixels are not drawn.
constexpr float kSmallestDrawnText = 0.5f;

void CollectWidgets(const GameObject& object, float scale, const TextMeasure& measure,
                    std::vector<ScreenWidget>& into) {
    if (!object.activeInHierarchy()) {
        return;
    }
    const auto* rect = object.GetComponent<RectTransform>();
    for (const auto& component : object.components()) {
        if (!component->enabled()) {
            continue;
        }
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            if (rect && image->color().a > 0.0f) {
                into.push_back({.object = &object,
                                .kind = object.GetComponent<Button>() ? "button" : "panel",
                                .text = {},
                                .rect = rect->worldRect(),
                                .image = image,
                                .textComponent = nullptr,
                                .fontSize = 0.0f});
            }
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            float size = text->fontSize() * scale;
            if (rect && text->shrinkToFit() && !text->text().empty()) {
                size = ScreenLayout::FittedSize(text->text(), size, rect->worldRect().width(), measure);
            }
            if (!text->text().empty() && text->color().a > 0.0f && size > kSmallestDrawnText) {
                into.push_back({.object = &object,
                                .kind = "text",
                                .text = text->text(),
                                .rect = ScreenLayout::TextBox(object, *text, size, measure),
                                .image = nullptr,
                                .textComponent = text,
                                .fontSize = size});
            }
        }
    }
    const Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        CollectWidgets(transform.GetChild(i).gameObject(), scale, measure, into);
    }
}

void GrowByMeshes(const GameObject& object, const Camera& camera, Vector2& low, Vector2& high, bool& seen) {
    if (!object.activeInHierarchy()) {
        return;
    }
    for (const auto& component : object.components()) {
        const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
        if (!renderer || !renderer->enabled() || !renderer->mesh() || renderer->mesh()->vertices().empty()) {
            continue;
        }
        Vector3 min(std::numeric_limits<float>::max());
        Vector3 max(std::numeric_limits<float>::lowest());
        for (const Vector3& v : renderer->mesh()->vertices()) {
            min = glm::min(min, v);
            max = glm::max(max, v);
        }
        const Matrix4 world = object.transform().localToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y,
                                (corner & 4) ? max.z : min.z);
            const Vector3 screen = camera.WorldToScreenPoint(Vector3(world * Vector4(local, 1.0f)));
            if (screen.z <= camera.nearClipPlane()) {
                continue;  // behind the eye: the corners in front still count
            }
            low = glm::min(low, Vector2(screen));
            high = glm::max(high, Vector2(screen));
            seen = true;
        }
    }
    const Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        GrowByMeshes(transform.GetChild(i).gameObject(), camera, low, high, seen);
    }
}

}  // namespace

float ScreenLayout::PointScale(const Scene& scene, int width, int height) {
    for (const Canvas* canvas : Canvas::allCanvases()) {
        if (&canvas->gameObject().scene() == &scene && canvas->isActiveAndEnabled()) {
            return canvas->scaleFactor();
        }
    }
    return std::min(static_cast<float>(width) / Canvas::kReferenceWidth,
                    static_cast<float>(height) / Canvas::kReferenceHeight);
}

float ScreenLayout::FittedSize(std::string_view text, float size, float width, const TextMeasure& measure) {
    const float wide = measure.Extent(text, size).x;
    if (wide <= width || wide <= 0.0f) {
        return size;
    }
    // The measure grows with the size in proportion, so one step lands on the width.
    return std::max(0.0f, size * width / wide);
}

Rect ScreenLayout::TextBox(const GameObject& object, const Text& text, float size, const TextMeasure& measure) {
    Vector2 anchor(object.transform().position());
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        const Rect r = rect->worldRect();
        anchor = r.center();
        if (text.alignment() == TextAnchor::Left) {
            anchor.x = r.x();
        } else if (text.alignment() == TextAnchor::Right) {
            anchor.x = r.x() + r.width();
        }
    }
    const Vector2 extent = measure.Extent(text.text(), size);
    Vector2 corner(anchor.x, anchor.y - extent.y * 0.5f);
    if (text.alignment() == TextAnchor::Center) {
        corner.x -= extent.x * 0.5f;
    } else if (text.alignment() == TextAnchor::Right) {
        corner.x -= extent.x;
    }
    return Rect{corner, extent};
}

std::vector<ScreenWidget> ScreenLayout::Widgets(const Scene& scene, const TextMeasure& measure) {
    std::vector<ScreenWidget> widgets;
    for (const Canvas* canvas : Canvas::allCanvases()) {
        if (&canvas->gameObject().scene() == &scene && canvas->isActiveAndEnabled()) {
            CollectWidgets(canvas->gameObject(), canvas->scaleFactor(), measure, widgets);
        }
    }
    return widgets;
}

std::vector<PlacedLabel> ScreenLayout::Labels(const std::vector<WorldLabel>& labels, const Camera& camera,
                                              const std::vector<ScreenWidget>& widgets, Vector2 screen, float scale,
                                              const TextMeasure& measure) {
    std::vector<Rect> blockers;
    blockers.reserve(widgets.size());
    for (const ScreenWidget& widget : widgets) {
        blockers.push_back(widget.rect);
    }
    return LabelPlacer::Place(LabelPlacer::Project(labels, camera), blockers, screen, scale, measure);
}

std::optional<Rect> ScreenLayout::ObjectRect(const GameObject& object, const Camera& camera) {
    Vector2 low(std::numeric_limits<float>::max());
    Vector2 high(std::numeric_limits<float>::lowest());
    bool seen = false;
    GrowByMeshes(object, camera, low, high, seen);
    if (!seen) {
        return std::nullopt;
    }
    const Vector2 screen(static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight()));
    low = glm::clamp(low, Vector2(0.0f), screen);
    high = glm::clamp(high, Vector2(0.0f), screen);
    if (high.x <= low.x || high.y <= low.y) {
        return std::nullopt;
    }
    return Rect{low, high - low};
}

}  // namespace engine
