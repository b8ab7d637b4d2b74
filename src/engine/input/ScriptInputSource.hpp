// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/input/IInputSource.hpp"

#include <map>

namespace engine {

// Scripted fingers for headless runs and tests: the driver queues what the player does before a
// frame, and the frame's input step takes it. As a touch screen it has any number of fingers; as
// a mouse it has only finger 0, which can also hover, and its moves drive the mouse axes.
class ScriptInputSource final : public IInputSource {
public:
    enum class Device { TouchScreen, Mouse };

    explicit ScriptInputSource(Device device = Device::TouchScreen) : _device(device) {}

    // A finger touching down, moving while down, lifting where it last was, or being canceled.
    // Asking for something a real finger cannot do (pressing a finger twice, lifting one that is
    // not down) is a fault of the script driver and throws std::logic_error.
    void Press(int fingerId, Vector2 position);
    void Move(int fingerId, Vector2 position);
    void Release(int fingerId);
    void Cancel(int fingerId);
    // Wheel notches, positive away from the player.
    void Scroll(float notches);
    void PressKey(Key key) { _pending.keys.push_back(key); }

    bool IsPressed(int fingerId) const { return _pressed.contains(fingerId); }

    InputEvents Poll() override;
    bool touchSupported() const override { return _device == Device::TouchScreen; }

private:
    void CheckFinger(int fingerId) const;
    void TrackMouse(Vector2 position);
    void Lift(int fingerId, PointerEvent::Type type);

    Device _device;
    InputEvents _pending;
    std::map<int, Vector2> _pressed;  // finger id -> last position
    Vector2 _mousePosition{0.0f};
};

}  // namespace engine
