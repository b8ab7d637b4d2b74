// SPDX-License-Identifier: MIT
#include "engine/platform/ControllerPointer.hpp"

#include "engine/core/Log.hpp"

#include <SDL.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Turns SDL controller events into pointer output in two stages. Handle translates an event and
// passes it to StickMoved or ButtonChanged, which update the state shared by all open controllers;
// button presses are queued there at once. Motion is worked out only in Advance, from the
// direction held at that moment, and joins the same queue before it is handed over. Raw axis
// values are divided by 32767 and clamped, since -32768 would land just past -1.
float AxisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }
}  // namespace

ControllerPointer::ControllerPointer() {
    // Without the subsystem the game still plays with the mouse and fingers.
    _subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_subsystem) {
        Log::Warning(fmt::format("No game controllers: {}", SDL_GetError()));
    }
}

ControllerPointer::~ControllerPointer() {
    // Controllers are closed while the subsystem is still up. It is quit only if the constructor's
    // init succeeded, because SDL counts inits against quits.
    for (const auto& [id, controller] : _controllers) {
        SDL_GameControllerClose(controller);
    }
    if (_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void ControllerPointer::SetViewSize(int width, int height) {
    // A side of zero or less counts as 1. Only the first call centres the pointer; later ones pull
    // it inside, so x = 900 becomes 800 when the width shrinks to 800.
    _view = Vector2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
    if (!_placed) {
        _position = _view * 0.5f;
        _placed = true;
    }
    _position = glm::clamp(_position, Vector2(0.0f), _view);
}

void ControllerPointer::StickMoved(float x, float y) {
    _stick = Vector2(std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f));
    // A stick resting slightly off centre does not bring the ring back after the mouse took over.
    if (glm::length(_stick) > kDeadZone) {
        _shown = true;
    }
}

void ControllerPointer::ButtonChanged(Button button, bool down) {
    _shown = true;
    switch (button) {
        case Button::A:
            // Only a change is queued, so a repeated down adds no second Press and each Release
            // follows a Press.
            if (down != _pressed) {
                _pressed = down;
                _pending.push_back({down ? Output::Type::Press : Output::Type::Release, _position});
            }
            break;
        case Button::B:
            // Keys are queued on the press alone; letting go queues nothing.
            if (down) {
                _pending.push_back({Output::Type::Key, _position, Vector2(0.0f), Key::Escape});
            }
            break;
        case Button::Start:
            if (down) {
                _pending.push_back({Output::Type::Key, _position, Vector2(0.0f), Key::P});
            }
            break;
        case Button::Up:
        case Button::Down:
        case Button::Left:
        case Button::Right:
            // Relies on Up, Down, Left and Right standing together in the enum in the order of
            // _pad: Left is 5 - 3 = 2.
            _pad[static_cast<int>(button) - static_cast<int>(Button::Up)] = down;
            break;
    }
}

Vector2 ControllerPointer::Direction() const {
    const float length = glm::length(_stick);
    if (length > kDeadZone) {
        // Gentle near the middle: the deflection past the dead zone, squared, keeps its direction.
        const float past = std::min((length - kDeadZone) / (1.0f - kDeadZone), 1.0f);
        // A stick at (0.6, 0) is (0.6 - 0.2) / 0.8 = 0.5 past the dead zone, which gives a quarter
        // of full speed. In a corner the length can exceed 1, hence the cap above.
        return _stick / length * past * past;
    }
    // The d-pad counts only while the stick rests. Opposite buttons cancel out, and normalizing
    // keeps a diagonal from being faster; a zero vector must not be normalized.
    const Vector2 pad(static_cast<float>(_pad[3]) - static_cast<float>(_pad[2]),
                      static_cast<float>(_pad[1]) - static_cast<float>(_pad[0]));
    return glm::length(pad) > 0.0f ? glm::normalize(pad) : Vector2(0.0f);
}

bool ControllerPointer::steering() const noexcept { return glm::length(Direction()) > 0.0f; }

std::vector<ControllerPointer::Output> ControllerPointer::Advance(float seconds) {
    const Vector2 direction = Direction();
    if (glm::length(direction) > 0.0f && seconds > 0.0f) {
        _heldSeconds += seconds;
        // With a view 1000 high, full deflection and 0.3 seconds held, the share is 0.35 + 0.65 *
        // 0.5 = 0.675, so the pointer goes 742.5 points a second.
        const float share = kStartShare + (1.0f - kStartShare) * std::min(_heldSeconds / kRampSeconds, 1.0f);
        const Vector2 from = _position;
        _position = glm::clamp(_position + direction * (kTopSpeed * _view.y * share * seconds), Vector2(0.0f), _view);
        // Pushing against an edge leaves the position as it was and queues no Move; the distance
        // reported is the one left after clamping.
        if (_position != from) {
            _pending.push_back({Output::Type::Move, _position, _position - from});
        }
    } else if (glm::length(direction) == 0.0f) {
        // Only a direction at rest restarts the ramp; a frame of zero seconds with the stick held
        // keeps it.
        _heldSeconds = 0.0f;
    }
    std::vector<Output> out = std::move(_pending);
    // A moved-from vector has no promised contents, so it is cleared before reuse.
    _pending.clear();
    return out;
}

bool ControllerPointer::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                // SDL gives a device index when a controller is added but an instance id when it
                // is removed, so the map is keyed by instance id.
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                if (!_controllers.emplace(id, controller).second) {
                    SDL_GameControllerClose(controller);  // opened twice: SDL counts the references
                } else {
                    Log::Info(fmt::format("Game controller: {}", SDL_GameControllerName(controller)
                                                                   ? SDL_GameControllerName(controller)
                                                                   : "unnamed"));
                }
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (const auto it = _controllers.find(event.cdevice.which); it != _controllers.end()) {
                SDL_GameControllerClose(it->second);
                _controllers.erase(it);
            }
            // A controller that goes while A is held lets go, as a finger lifts.
            _stick = Vector2(0.0f);
            std::fill(std::begin(_pad), std::end(_pad), false);
            if (_pressed) {
                // Goes through ButtonChanged so that a Release is queued for the open Press.
                ButtonChanged(Button::A, false);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // Each event carries one axis, so the other keeps its last value.
                StickMoved(AxisValue(event.caxis.value), _stick.y);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                StickMoved(_stick.x, AxisValue(event.caxis.value));
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    ButtonChanged(Button::A, down);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    ButtonChanged(Button::B, down);
                    break;
                case SDL_CONTROLLER_BUTTON_START:
                    ButtonChanged(Button::Start, down);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    ButtonChanged(Button::Up, down);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    ButtonChanged(Button::Down, down);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    ButtonChanged(Button::Left, down);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    ButtonChanged(Button::Right, down);
                    break;
                default:
                    break;
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
