// SPDX-License-Identifier: MIT
#include "engine/ui/RectTransform.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/scene/Transform.hpp"

#include <cmath>

namespace engine {

namespace {

// The anchor as a fraction of the parent's rectangle, from its lower left corner.
Vector2 AnchorPoint(Anchor anchor) {
    switch (anchor) {
        case Anchor::Top:
            return {0.5f, 1.0f};
        case Anchor::Bottom:
            return {0.5f, 0.0f};
        case Anchor::Left:
            return {0.0f, 0.5f};
        case Anchor::Right:
            return {1.0f, 0.5f};
        case Anchor::TopLeft:
            return {0.0f, 1.0f};
        case Anchor::TopRight:
            return {1.0f, 1.0f};
        case Anchor::BottomLeft:
            return {0.0f, 0.0f};
        case Anchor::BottomRight:
            return {1.0f, 0.0f};
        // A stretched element shares the centre's point: it has its parent's size, so the two
        // rectangles coincide only when their centres do, which makes its offset zero.
        case Anchor::Center:
        case Anchor::Stretch:
            break;
    }
    return {0.5f, 0.5f};
}

}  // namespace

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 local = transform().localPosition();
    return Vector2(local.x, local.y) - _anchorOffset;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector3 local = transform().localPosition();
    const Vector2 at = position + _anchorOffset;
    // Only x and y are replaced; z goes back as it was read, so moving an element keeps its depth.
    transform().SetLocalPosition({at.x, at.y, local.z});
}

void RectTransform::SetAnchor(Anchor anchor) {
    _anchor = anchor;
    Realign();
}

void RectTransform::Realign() {
    const Transform* parent = transform().parent();
    const RectTransform* parentRect = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    // Without a parent that has a rectangle there is nothing to align to, so the size and the
    // stored offset stay as they are.
    if (!parentRect) {
        return;
    }
    const Vector2 parentSize = parentRect->sizeDelta();
    if (_anchor == Anchor::Stretch) {
        _size = parentSize;
    }
    // Anchor fractions count from the lower left corner but local positions from the centre, hence
    // the half taken off. In an 800 by 600 parent, the top right anchor gives (0.5, 0.5) * (800,
    // 600) = (400, 300).
    const Vector2 offset = (AnchorPoint(_anchor) - Vector2(0.5f)) * parentSize;
    if (offset != _anchorOffset) {
        // Whatever moved the element since keeps its move; only the anchor's own shift changes.
        const Vector2 anchored = anchoredPosition();
        // The anchored position must be read before this line and written after it, since both
        // calls use the stored offset. With local x 380 and offset 400 it is -20; when the parent
        // widens to 1000 the offset becomes 500 and local x 480.
        _anchorOffset = offset;
        SetAnchoredPosition(anchored);
    }
}

Rect RectTransform::worldRect() const {
    const Vector3 center = transform().position();
    const Vector3 scale = transform().lossyScale();
    // A mirrored element has a negative scale, and a negative size would make Rect::Contains
    // reject every point, so the magnitude is used. A width of 100 at scale -2 around x = 50
    // covers -50 to 150.
    const Vector2 size(_size.x * std::abs(scale.x), _size.y * std::abs(scale.y));
    return Rect{Vector2(center.x, center.y) - size * 0.5f, size};
}

void RectTransform::Deserialize(SettingsReader& settings) {
    settings.Read("width", _size.x);
    settings.Read("height", _size.y);
    // This only stores the anchor; the position follows at the next Realign, which Awake also
    // runs.
    settings.ReadEnum("anchor", _anchor,
                      {{"center", Anchor::Center},
                       {"top", Anchor::Top},
                       {"bottom", Anchor::Bottom},
                       {"left", Anchor::Left},
                       {"right", Anchor::Right},
                       {"top-left", Anchor::TopLeft},
                       {"top-right", Anchor::TopRight},
                       {"bottom-left", Anchor::BottomLeft},
                       {"bottom-right", Anchor::BottomRight},
                       {"stretch", Anchor::Stretch}});
    if (_size.x < 0.0f) {
        settings.Fail("width", "a width of 0 or more");
    }
    if (_size.y < 0.0f) {
        settings.Fail("height", "a height of 0 or more");
    }
}

// An element made after the canvas's last frame stands at its anchor at once.
void RectTransform::Awake() { Realign(); }

}  // namespace engine
