// SPDX-License-Identifier: MIT
#include "engine/ui/Canvas.hpp"

#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace engine {

namespace {

// Woken canvases of every living scene, oldest first.
std::vector<Canvas*>& WokenCanvases() {
    // Built on first use. Awake appends and the destructor erases, which keeps the list in waking
    // order.
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Parents first, so that an element anchors to its parent's rectangle of this frame.
void RealignChildren(const Transform& parent) {
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        Transform& child = parent.GetChild(i);
        if (RectTransform* rect = child.gameObject().GetComponent<RectTransform>()) {
            rect->Realign();
        }
        // Goes down even where the child has no RectTransform, so that rectangles below a plain
        // object are realigned too.
        RealignChildren(child);
    }
}

}  // namespace

// For a canvas that never woke this finds nothing to erase.
Canvas::~Canvas() { std::erase(WokenCanvases(), this); }

std::vector<Canvas*> Canvas::allCanvases() {
    std::vector<Canvas*> found;
    if (!Scene::HasCurrent()) {
        return found;
    }
    const Scene& current = Scene::Current();
    for (Canvas* canvas : WokenCanvases()) {
        if (&canvas->gameObject().scene() == &current) {
            found.push_back(canvas);
        }
    }
    return found;
}

float Canvas::scaleFactor() const {
    // The smaller ratio wins, so that both sizes fit. With the default reference a 1920 x 1080
    // window gives 1.78 and 0.5625, so the scale is 0.5625; with a minimum height of 1080 the
    // second ratio becomes 1 and so does the scale.
    return std::min(static_cast<float>(Screen::width()) / _referenceResolution.x,
                    static_cast<float>(Screen::height()) / minimumHeight());
}

void Canvas::Refresh() {
    const float scale = scaleFactor();
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    transform().SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    transform().SetRotation(IdentityRotation());
    transform().SetLocalScale({scale, scale, 1.0f});
    // Turns pixels into canvas units: a 540 x 1200 screen has scale 0.5 and becomes 1080 x 2400.
    // This must come before the children are realigned, since they anchor to this size.
    Rectangle().SetSizeDelta(screen / scale);
    RealignChildren(transform());
}

void Canvas::Deserialize(SettingsReader& settings) {
    settings.Read("referenceWidth", _referenceResolution.x);
    settings.Read("referenceHeight", _referenceResolution.y);
    settings.Read("minimumHeight", _minimumHeight);
    settings.Read("planeDistance", _planeDistance);
    // Written as a negation so that NaN fails as well; scaleFactor divides by this value.
    if (!(_referenceResolution.x > 0.0f)) {
        settings.Fail("referenceWidth", "a width above 0");
    }
    if (!(_referenceResolution.y > 0.0f)) {
        settings.Fail("referenceHeight", "a height above 0");
    }
    // Zero passes, because minimumHeight() then falls back to the reference height.
    if (_minimumHeight < 0.0f || _minimumHeight > _referenceResolution.y) {
        settings.Fail("minimumHeight", "a height of at most the reference height");
    }
}

void Canvas::Awake() {
    WokenCanvases().push_back(this);
    // Sizes the canvas at once, without waiting for its first Update.
    Refresh();
}

void Canvas::Update() { Refresh(); }

RectTransform& Canvas::Rectangle() {
    // An object without a RectTransform gets one on the first call, so Refresh has a rectangle to
    // size.
    if (RectTransform* own = GetComponent<RectTransform>()) {
        return *own;
    }
    return gameObject().AddComponent<RectTransform>();
}

}  // namespace engine
