// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/input/Key.hpp"

#include <vector>

namespace engine {

// One raw pointer change as a platform reports it. The mouse is finger 0; a Move of a finger that
// is not down moves only the hovering mouse.
struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };

    Type type = Type::Move;
    int fingerId = 0;
    Vector2 position{0.0f};  // screen pixels, origin bottom left, y up
};

// Everything a platform saw between two frames.
struct InputEvents {
    std::vector<PointerEvent> pointers;  // in the order they happened
    Vector2 mouseMotion{0.0f};           // relative mouse motion in pixels, y up
    float scrollWheel = 0.0f;            // wheel notches, positive away from the player
    std::vector<Key> keys{};             // keys pressed, in order; a held key's repeats are not pressed again
};

// Where the frame's input comes from: the window's events, or a script in headless runs.
class IInputSource {
public:
    virtual ~IInputSource() = default;

    // Hands over what happened since the previous call; called once per frame.
    virtual InputEvents Poll() = 0;
    virtual bool touchSupported() const = 0;

protected:
    IInputSource() = default;
    IInputSource(const IInputSource&) = default;
    IInputSource& operator=(const IInputSource&) = default;
};

}  // namespace engine
