// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/input/Key.hpp"

#include <cstdint>
#include <map>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

// A game controller as a pointer for a couch: the left stick (or the d-pad) steers a pointer
// across the window, A held is finger 0 pressed where the pointer is (so it draws a route from
// the leader and presses buttons), B is Esc and Start is P. The stick answers gently near its
// middle, and a pointer held on its way speeds up, so it can both cross the window and stop on a
// button. It opens the controllers the system reports and turns their events into plain values;
// what it makes of them comes out of Advance, once a frame, for the window's input.
class ControllerPointer final {
public:
    enum class Button { A, B, Start, Up, Down, Left, Right };

    // What the pointer did, in the order it happened; points are window points from the top left.
    struct Output {
        enum class Type { Move, Press, Release, Key };
        Type type = Type::Move;
        Vector2 point{0.0f};
        Vector2 delta{0.0f};  // a move's distance
        Key key = Key::Escape;
    };

    // A stick deflection under this fraction of its travel is the stick at rest.
    static constexpr float kDeadZone = 0.2f;
    // The fastest the pointer goes, in window heights a second, once it has sped up.
    static constexpr float kTopSpeed = 1.1f;
    // A pointer set going starts at this share of its speed and reaches all of it after kRampSeconds.
    static constexpr float kStartShare = 0.35f;
    static constexpr float kRampSeconds = 0.6f;

    ControllerPointer();
    ~ControllerPointer();
    ControllerPointer(const ControllerPointer&) = delete;
    ControllerPointer& operator=(const ControllerPointer&) = delete;

    // The window's size in points; the pointer starts in its middle and stays inside it.
    void SetViewSize(int width, int height);

    // The left stick, each axis from -1 to 1 (y positive downward, as SDL has it).
    void StickMoved(float x, float y);
    void ButtonChanged(Button button, bool down);
    // The mouse or a finger took over: the pointer's ring goes until the controller is used again.
    void OtherPointerUsed() noexcept { _shown = false; }

    // Moves the pointer for a frame of `seconds` and hands over what happened since the last call.
    std::vector<Output> Advance(float seconds);

    // Opens and closes controllers as they come and go, and reads their sticks and buttons;
    // returns true when the event was a controller's.
    bool Handle(const SDL_Event& event);

    Vector2 position() const noexcept { return _position; }
    bool pressed() const noexcept { return _pressed; }
    // The controller was used last, so its pointer is drawn.
    bool shown() const noexcept { return _shown; }
    // The pointer is on its way and wants frames to move in.
    bool steering() const noexcept;

private:
    Vector2 Direction() const;

    bool _subsystem = false;
    std::map<std::int32_t, _SDL_GameController*> _controllers;  // by joystick instance
    std::vector<Output> _pending;
    Vector2 _stick{0.0f};
    bool _pad[4] = {false, false, false, false};  // up, down, left, right
    Vector2 _position{0.0f};
    Vector2 _view{1.0f};
    bool _placed = false;
    bool _pressed = false;
    bool _shown = false;
    float _heldSeconds = 0.0f;
};

}  // namespace engine
