// SPDX-License-Identifier: MIT
#include "engine/input/ScriptInputSource.hpp"

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// Checks each scripted action against the fingers already down, then queues it as a pointer event
// until Poll hands over the whole queue and leaves an empty one. The pressed map changes at the
// call, not at Poll, so a press and its release can be queued for the same frame. As a mouse,
// presses and moves also add to the relative motion.
void ScriptInputSource::Press(int fingerId, Vector2 position) {
    CheckFinger(fingerId);
    if (IsPressed(fingerId)) {
        throw std::logic_error("Finger " + std::to_string(fingerId) + " is already down.");
    }
    TrackMouse(position);
    _pressed.emplace(fingerId, position);
    _pending.pointers.push_back({PointerEvent::Type::Down, fingerId, position});
}

void ScriptInputSource::Move(int fingerId, Vector2 position) {
    CheckFinger(fingerId);
    if (_device == Device::TouchScreen && !IsPressed(fingerId)) {
        throw std::logic_error("Finger " + std::to_string(fingerId) + " is not down, so it cannot move.");
    }
    TrackMouse(position);
    if (const auto found = _pressed.find(fingerId); found != _pressed.end()) {
        // A held finger that has not moved queues no event. A hovering mouse has no entry in the
        // map, so its moves are queued even at an unchanged position.
        if (found->second == position) {
            return;
        }
        found->second = position;
    }
    _pending.pointers.push_back({PointerEvent::Type::Move, fingerId, position});
}

void ScriptInputSource::Release(int fingerId) { Lift(fingerId, PointerEvent::Type::Up); }

void ScriptInputSource::Cancel(int fingerId) { Lift(fingerId, PointerEvent::Type::Cancel); }

void ScriptInputSource::Scroll(float notches) { _pending.scrollWheel += notches; }

InputEvents ScriptInputSource::Poll() { return std::exchange(_pending, InputEvents{}); }

void ScriptInputSource::CheckFinger(int fingerId) const {
    if (fingerId < 0 || (_device == Device::Mouse && fingerId != 0)) {
        throw std::logic_error("Finger " + std::to_string(fingerId) + " does not exist on this device.");
    }
}

void ScriptInputSource::TrackMouse(Vector2 position) {
    // A mouse that moves reports its motion whether a button is held or not.
    if (_device == Device::Mouse) {
        // Motion adds up until the next Poll: from x 0, moves to 4 and then 10 give 4 + 6 = 10.
        _pending.mouseMotion += position - _mousePosition;
        _mousePosition = position;
    }
}

void ScriptInputSource::Lift(int fingerId, PointerEvent::Type type) {
    CheckFinger(fingerId);
    const auto found = _pressed.find(fingerId);
    if (found == _pressed.end()) {
        throw std::logic_error("Finger " + std::to_string(fingerId) + " is not down, so it cannot lift.");
    }
    // The lift carries the finger's last position, read before the entry is erased.
    _pending.pointers.push_back({type, fingerId, found->second});
    _pressed.erase(found);
}

}  // namespace engine
