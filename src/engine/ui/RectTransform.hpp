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

// The rectangle of a user-interface element. Its pivot and its anchor are both centres: the
// anchored position is the element's centre relative to its parent's centre, which is the
// object's local position, so moving the object and moving the rectangle are the same thing.
class RectTransform final : public Component {
public:
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // Width and height in canvas units.
    Vector2 sizeDelta() const noexcept { return _size; }
    void SetSizeDelta(Vector2 size) noexcept { _size = size; }

    // The rectangle in its own space, centred on the pivot.
    Rect rect() const noexcept { return Rect{-_size * 0.5f, _size}; }
    // Where the rectangle lies in world units; under an overlay canvas, in screen pixels.
    Rect worldRect() const;

    // "width", "height".
    void Deserialize(SettingsReader& settings) override;

private:
    Vector2 _size{100.0f, 100.0f};
};

}  // namespace engine
