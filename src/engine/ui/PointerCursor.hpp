// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

namespace engine {

class Scene;

// Where the game controller's pointer stands, so the overlay can draw its ring while the
// controller is the thing in use; a mouse or a finger needs no ring and hides it.
class PointerCursor final {
public:
    explicit PointerCursor(Scene&) {}
    PointerCursor(const PointerCursor&) = delete;
    PointerCursor& operator=(const PointerCursor&) = delete;

    static PointerCursor& Of(Scene& scene);
    // None in a scene that never had a controller pointer.
    static const PointerCursor* Find(const Scene& scene);

    // Screen pixels, origin bottom left; `pressed` while the button that presses is held.
    void Show(Vector2 screenPoint, bool pressed) noexcept {
        _shown = true;
        _point = screenPoint;
        _pressed = pressed;
    }
    void Hide() noexcept { _shown = false; }

    bool shown() const noexcept { return _shown; }
    Vector2 point() const noexcept { return _point; }
    bool pressed() const noexcept { return _pressed; }

private:
    bool _shown = false;
    Vector2 _point{0.0f};
    bool _pressed = false;
};

}  // namespace engine
