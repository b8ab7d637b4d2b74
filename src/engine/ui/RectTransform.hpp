// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class SettingsReader;

// A rectangle in canvas units, from its lower left corner.
struct Rect {
    Vector2 position{0.0f};
    Vector2 size{0.0f};

    float x() const noexcept { return position.x; }
    float y() const noexcept { return position.y; }
    float width() const noexcept { return size.x; }
    float height() const noexcept { return size.y; }
    Vector2 center() const noexcept { return position + size * 0.5f; }
    bool Contains(Vector2 point) const noexcept {
        return point.x >= position.x && point.x <= position.x + size.x && point.y >= position.y &&
               point.y <= position.y + size.y;
    }
};

// Where on its parent's rectangle an element is held: a centre, an edge's middle or a corner; or
// stretched over the whole parent.
enum class Anchor { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, Stretch };

// The rectangle of a user-interface element. Its pivot is its centre; its anchor is a point of its
// parent's rectangle, the centre unless set. The anchored position is the element's centre
// relative to that point, so a corner-anchored element keeps its distance from the corner in any
// window shape. The object's local position is the anchor's offset from the parent's centre plus
// the anchored position; under a centre anchor the two are the same thing.
class RectTransform final : public Component {
public:
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    Anchor anchor() const noexcept { return _anchor; }
    void SetAnchor(Anchor anchor);
    // Moves the element after its parent's rectangle (or its anchor) changed: the canvas calls it
    // every frame for every element, parents first. A stretched element takes its parent's size.
    void Realign();

    // Width and height in canvas units.
    Vector2 sizeDelta() const noexcept { return _size; }
    void SetSizeDelta(Vector2 size) noexcept { _size = size; }

    // The rectangle in its own space, centred on the pivot.
    Rect rect() const noexcept { return Rect{-_size * 0.5f, _size}; }
    // Where the rectangle lies in world units; under an overlay canvas, in screen pixels.
    Rect worldRect() const;

    // "width", "height", "anchor" ("center", "top", "bottom", "left", "right", "top-left",
    // "top-right", "bottom-left", "bottom-right" or "stretch").
    void Deserialize(SettingsReader& settings) override;

protected:
    void Awake() override;

private:
    Vector2 _size{100.0f, 100.0f};
    Anchor _anchor = Anchor::Center;
    // The anchor's offset from the parent's centre that the local position holds now.
    Vector2 _anchorOffset{0.0f};
};

}  // namespace engine
