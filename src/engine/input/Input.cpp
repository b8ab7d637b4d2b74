// SPDX-License-Identifier: MIT
#include "engine/input/Input.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Turns raw pointer events into one stable touch list per frame. Sample drops the fingers that
// ended last frame, replays the events held back from it, then applies what the source delivers;
// Apply updates the fingers or refuses an event, which is then held for the next frame.
// FinishPhases derives phases and deltas from the result and rebuilds the list that the static
// getters read. Those getters go through one current-input pointer and throw while it is null.
bool HasEnded(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

// Only the primary button exists on a touch screen; the others are known names that never fire.
bool IsPrimaryButton(int button) {
    if (button < 0 || button > 2) {
        throw std::invalid_argument("Mouse button " + std::to_string(button) + " does not exist.");
    }
    return button == 0;
}

Input* gCurrentInput = nullptr;

}  // namespace

Input& Input::Current() {
    if (!gCurrentInput) {
        throw std::logic_error("There is no running scene, so there is no input.");
    }
    return *gCurrentInput;
}

void Input::SetCurrent(Input* input) noexcept { gCurrentInput = input; }

int Input::touchCount() { return static_cast<int>(Current()._touches.size()); }

Touch Input::GetTouch(int index) {
    const std::vector<Touch>& all = Current()._touches;
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
        throw std::out_of_range("Touch index " + std::to_string(index) + " is out of range; there are " +
                                std::to_string(all.size()) + " touches.");
    }
    return all[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return Current()._touches; }

Vector3 Input::mousePosition() {
    const Vector2 position = Current()._pointerPosition;
    return {position.x, position.y, 0.0f};
}

bool Input::GetMouseButton(int button) {
    const Touch* primary = Current().PrimaryTouch();
    // The button check comes first, so button 3 throws even when no finger is down. A touch in its
    // Ended or Canceled frame no longer counts as held, while GetMouseButtonUp is true in that
    // frame.
    return IsPrimaryButton(button) && primary && !HasEnded(primary->phase);
}

bool Input::GetMouseButtonDown(int button) {
    const Touch* primary = Current().PrimaryTouch();
    return IsPrimaryButton(button) && primary && primary->phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) {
    const Touch* primary = Current().PrimaryTouch();
    return IsPrimaryButton(button) && primary && HasEnded(primary->phase);
}

float Input::GetAxis(std::string_view axisName) {
    const Input& input = Current();
    if (axisName == "Mouse X") {
        return input._mouseMotion.x * kMouseAxisPerPixel;
    }
    if (axisName == "Mouse Y") {
        return input._mouseMotion.y * kMouseAxisPerPixel;
    }
    if (axisName == "Mouse ScrollWheel") {
        return input._scrollWheel * kScrollAxisPerNotch;
    }
    throw std::invalid_argument("Input axis \"" + std::string(axisName) + "\" is not set up.");
}

bool Input::GetKeyDown(Key key) {
    const auto& keys = Current()._keysDown;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::touchSupported() {
    const Input& input = Current();
    return input._source && input._source->touchSupported();
}

void Input::SetSource(std::shared_ptr<IInputSource> source) {
    // What the old source still had waiting belongs to fingers it no longer reports.
    _held.clear();
    // Clearing the held events may discard a lift that was still waiting, so each finger that has
    // not ended gets a Cancel in its place. The next Sample applies these before the new source's
    // events.
    for (const Finger& finger : _fingers) {
        if (!HasEnded(finger.touch.phase)) {
            _held.push_back({PointerEvent::Type::Cancel, finger.touch.fingerId, finger.touch.position});
        }
    }
    _source = std::move(source);
}

void Input::Sample() {
    // Ended fingers stay through the frame that shows them and go here, before any new event, so
    // that a later press of the same id starts a fresh touch.
    std::erase_if(_fingers, [](const Finger& finger) { return HasEnded(finger.touch.phase); });
    for (Finger& finger : _fingers) {
        finger.positionAtFrameStart = finger.touch.position;
        finger.downThisFrame = false;
    }
    _settledThisFrame.clear();

    // Held events go in front of the newly polled ones, which keeps each finger's events in the
    // order they happened.
    std::vector<PointerEvent> events = std::move(_held);
    _held.clear();
    _mouseMotion = Vector2(0.0f);
    _scrollWheel = 0.0f;
    _keysDown.clear();
    if (_source) {
        InputEvents polled = _source->Poll();
        events.insert(events.end(), polled.pointers.begin(), polled.pointers.end());
        _mouseMotion = polled.mouseMotion;
        _scrollWheel = polled.scrollWheel;
        _keysDown = std::move(polled.keys);
    }

    for (const PointerEvent& event : events) {
        if (!Apply(event)) {
            _held.push_back(event);
        }
    }
    FinishPhases();
}

Input::Finger* Input::FindFinger(int fingerId) {
    const auto found = std::find_if(_fingers.begin(), _fingers.end(),
                                    [fingerId](const Finger& finger) { return finger.touch.fingerId == fingerId; });
    return found == _fingers.end() ? nullptr : &*found;
}

bool Input::Apply(const PointerEvent& event) {
    const int id = event.fingerId;
    // Once a finger's lift has been handled or put off, its later events must wait too, or they
    // would overtake the lift. Down, Up, Down within one frame gives Began now, Ended in the next
    // frame and Began again in the one after.
    if (std::find(_settledThisFrame.begin(), _settledThisFrame.end(), id) != _settledThisFrame.end()) {
        return false;
    }
    Finger* finger = FindFinger(id);
    switch (event.type) {
        case PointerEvent::Type::Down:
            if (finger) {
                // A platform that repeats a press has only moved the finger.
                finger->touch.position = event.position;
                return true;
            }
            // Inserting before the first larger id keeps the list sorted: finger 1 lands between 0
            // and 2. The touch list is copied in this order.
            _fingers.insert(std::find_if(_fingers.begin(), _fingers.end(),
                                         [id](const Finger& other) { return other.touch.fingerId > id; }),
                            Finger{Touch{id, event.position, Vector2(0.0f), TouchPhase::Began}, event.position, true});
            return true;
        case PointerEvent::Type::Move:
            if (finger) {
                finger->touch.position = event.position;
            } else if (id == kPrimaryFinger) {
                _pointerPosition = event.position;  // a mouse hovering with no button held
            }
            return true;
        case PointerEvent::Type::Up:
        case PointerEvent::Type::Cancel:
            if (!finger) {
                return true;  // a platform may report a lift it never reported the press of
            }
            // Marked before the check below, so that a lift that is put off also blocks the
            // finger's later events in this frame.
            _settledThisFrame.push_back(id);
            if (finger->downThisFrame) {
                return false;  // Began must be seen first; the lift shows in the next frame
            }
            finger->touch.position = event.position;
            finger->touch.phase = event.type == PointerEvent::Type::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
    }
    return true;
}

void Input::FinishPhases() {
    _touches.clear();
    for (Finger& finger : _fingers) {
        Touch& touch = finger.touch;
        // Moves that arrive in the same frame as the press change the position but leave the delta
        // at zero. The next frame measures from that last position, so this travel never shows up
        // as a delta.
        if (finger.downThisFrame) {
            touch.phase = TouchPhase::Began;
            touch.deltaPosition = Vector2(0.0f);
        } else {
            // The delta is net over the frame: moves from x 10 to 14 and back to 11 give 1, and a
            // finger that returns to its starting point is Stationary. Ended and canceled touches
            // get a delta too but keep their phase.
            touch.deltaPosition = touch.position - finger.positionAtFrameStart;
            if (!HasEnded(touch.phase)) {
                touch.phase = touch.deltaPosition == Vector2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        }
        _touches.push_back(touch);
        if (touch.fingerId == kPrimaryFinger) {
            // Runs after all events are applied, so a touch of the primary finger overrides a
            // hover position set earlier in the frame.
            _pointerPosition = touch.position;
        }
    }
}

const Touch* Input::PrimaryTouch() const {
    // The returned pointer refers into the touch list, which the next Sample rebuilds.
    const auto found = std::find_if(_touches.begin(), _touches.end(),
                                    [](const Touch& touch) { return touch.fingerId == kPrimaryFinger; });
    return found == _touches.end() ? nullptr : &*found;
}

}  // namespace engine
