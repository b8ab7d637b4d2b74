#include "engine/platform/SdlInputSource.hpp"

#include <SDL.h>

#include <algorithm>

namespace engine {

void SdlInputSource::SetViewSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    _windowWidth = std::max(windowWidth, 1);
    _windowHeight = std::max(windowHeight, 1);
    _pixelWidth = std::max(pixelWidth, 1);
    _pixelHeight = std::max(pixelHeight, 1);
}

Vector2 SdlInputSource::FromWindowPoint(float x, float y) const {
    const float sx = static_cast<float>(_pixelWidth) / static_cast<float>(_windowWidth);
    const float sy = static_cast<float>(_pixelHeight) / static_cast<float>(_windowHeight);
    return {x * sx, (static_cast<float>(_windowHeight) - y) * sy};
}

Vector2 SdlInputSource::FromNormalized(float x, float y) const {
    return {x * static_cast<float>(_pixelWidth), (1.0f - y) * static_cast<float>(_pixelHeight)};
}

int SdlInputSource::FingerFor(std::int64_t sdlId) const {
    const auto it =
        std::find_if(_fingers.begin(), _fingers.end(), [sdlId](const Finger& f) { return f.sdlId == sdlId; });
    return it == _fingers.end() ? -1 : it->fingerId;
}

void SdlInputSource::MoveFinger(std::int64_t sdlId, Vector2 position) {
    for (Finger& finger : _fingers) {
        if (finger.sdlId == sdlId) {
            finger.position = position;
        }
    }
}

int SdlInputSource::AddFinger(std::int64_t sdlId, Vector2 position) {
    int id = 0;
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.fingerId == id; })) {
        ++id;
    }
    _fingers.push_back({sdlId, id, position});
    return id;
}

bool SdlInputSource::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch screens also send made-up mouse events; their fingers already count.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return event.button.which == SDL_TOUCH_MOUSEID;
            }
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (down == _mouseDown) {
                return true;
            }
            _mouseDown = down;
            _mousePosition = FromWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            _pending.pointers.push_back({down ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0, _mousePosition});
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return true;
            }
            _mousePosition = FromWindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            _pending.pointers.push_back({PointerEvent::Type::Move, 0, _mousePosition});
            const float sx = static_cast<float>(_pixelWidth) / static_cast<float>(_windowWidth);
            _pending.mouseMotion +=
                Vector2(static_cast<float>(event.motion.xrel) * sx, -static_cast<float>(event.motion.yrel) * sx);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            const float notches =
                event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
            _pending.scrollWheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
            return true;
        }
        case SDL_FINGERDOWN: {
            if (FingerFor(event.tfinger.fingerId) >= 0) {
                return true;
            }
            const Vector2 position = FromNormalized(event.tfinger.x, event.tfinger.y);
            const int id = AddFinger(event.tfinger.fingerId, position);
            _pending.pointers.push_back({PointerEvent::Type::Down, id, position});
            return true;
        }
        case SDL_FINGERMOTION: {
            if (const int id = FingerFor(event.tfinger.fingerId); id >= 0) {
                const Vector2 position = FromNormalized(event.tfinger.x, event.tfinger.y);
                MoveFinger(event.tfinger.fingerId, position);
                _pending.pointers.push_back({PointerEvent::Type::Move, id, position});
            }
            return true;
        }
        case SDL_FINGERUP: {
            if (const int id = FingerFor(event.tfinger.fingerId); id >= 0) {
                _pending.pointers.push_back(
                    {PointerEvent::Type::Up, id, FromNormalized(event.tfinger.x, event.tfinger.y)});
                std::erase_if(_fingers, [&event](const Finger& f) { return f.sdlId == event.tfinger.fingerId; });
            }
            return true;
        }
        default:
            return false;
    }
}

void SdlInputSource::CancelAll() {
    for (const Finger& finger : _fingers) {
        _pending.pointers.push_back({PointerEvent::Type::Cancel, finger.fingerId, finger.position});
    }
    _fingers.clear();
    if (_mouseDown) {
        _pending.pointers.push_back({PointerEvent::Type::Cancel, 0, _mousePosition});
        _mouseDown = false;
    }
}

InputEvents SdlInputSource::Poll() {
    InputEvents events = std::move(_pending);
    _pending = {};
    return events;
}

bool SdlInputSource::touchSupported() const { return SDL_GetNumTouchDevices() > 0; }

}  // namespace engine
