// SPDX-License-Identifier: MIT
#include "engine/platform/SdlInputSource.hpp"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace engine {

// Turns SDL events into frame-buffer positions and queued pointer, key and scroll input. Handle
// sorts each event and passes plain values to the mouse, finger or key method, which converts the
// position and appends to the pending batch that Poll hands over and empties. Held fingers stay in
// a list from their down event until they lift or CancelAll runs, so later motion can be matched
// to the number given at the start. SetViewSize must be kept current, because each conversion uses
// the sizes stored at that moment.
std::optional<Key> SdlInputSource::KeyOf(const std::int32_t code) {
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_p:
            return Key::P;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        default:
            return std::nullopt;
    }
}

// Reads the event alone and queues nothing, so calling it neither replaces nor disturbs Handle.
std::optional<Vector2> SdlInputSource::PressPoint(const SDL_Event& event) const {
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.which != SDL_TOUCH_MOUSEID) {
        return FromWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
    }
    if (event.type == SDL_FINGERDOWN) {
        return FromNormalized(event.tfinger.x, event.tfinger.y);
    }
    return std::nullopt;
}

void SdlInputSource::SetViewSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // The window sizes are divisors in FromWindowPoint, so a size of 0 is raised to 1.
    _windowWidth = std::max(windowWidth, 1);
    _windowHeight = std::max(windowHeight, 1);
    _pixelWidth = std::max(pixelWidth, 1);
    _pixelHeight = std::max(pixelHeight, 1);
}

Vector2 SdlInputSource::FromWindowPoint(float x, float y) const {
    const float sx = static_cast<float>(_pixelWidth) / static_cast<float>(_windowWidth);
    const float sy = static_cast<float>(_pixelHeight) / static_cast<float>(_windowHeight);
    // The flip is done in window points, before scaling. With an 800x600 window and a 1600x1200
    // frame buffer, (100, 150) becomes (200, 900).
    return {x * sx, (static_cast<float>(_windowHeight) - y) * sy};
}

Vector2 SdlInputSource::FromNormalized(float x, float y) const {
    return {x * static_cast<float>(_pixelWidth), (1.0f - y) * static_cast<float>(_pixelHeight)};
}

int SdlInputSource::FingerFor(std::int64_t sdlId) const {
    const auto it =
        std::find_if(_fingers.begin(), _fingers.end(), [sdlId](const Finger& f) { return f.sdlId == sdlId; });
    // 0 is a valid finger number, so -1 marks an SDL finger that is not held.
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
    // Numbers freed by lifted fingers are used again: with 0 and 2 held, the next finger gets 1.
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.fingerId == id; })) {
        ++id;
    }
    _fingers.push_back({sdlId, id, position});
    return id;
}

void SdlInputSource::MouseButton(bool down, float x, float y) {
    // A button state that is already known adds no event, so the release that follows CancelAll is
    // dropped.
    if (down == _mouseDown) {
        return;
    }
    _mouseDown = down;
    _mousePosition = FromWindowPoint(x, y);
    _pending.pointers.push_back({down ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0, _mousePosition});
}

void SdlInputSource::MouseMotion(float x, float y, float dx, float dy) {
    _mousePosition = FromWindowPoint(x, y);
    _pending.pointers.push_back({PointerEvent::Type::Move, 0, _mousePosition});
    const float sx = static_cast<float>(_pixelWidth) / static_cast<float>(_windowWidth);
    const float sy = static_cast<float>(_pixelHeight) / static_cast<float>(_windowHeight);
    // The delta is a distance, so it is scaled and its y sign turned, without the height offset a
    // position needs. It adds up over all motions until Poll.
    _pending.mouseMotion += Vector2(dx * sx, -dy * sy);
}

void SdlInputSource::MouseWheel(float notches) { _pending.scrollWheel += notches; }

void SdlInputSource::FingerDown(std::int64_t sdlFinger, float x, float y) {
    // A second down for a held finger is ignored; adding it would give one SDL finger two numbers.
    if (FingerFor(sdlFinger) >= 0) {
        return;
    }
    const Vector2 position = FromNormalized(x, y);
    const int id = AddFinger(sdlFinger, position);
    _pending.pointers.push_back({PointerEvent::Type::Down, id, position});
}

void SdlInputSource::FingerMotion(std::int64_t sdlFinger, float x, float y) {
    // Motion from a finger that is not held, such as one dropped by CancelAll, is ignored.
    if (const int id = FingerFor(sdlFinger); id >= 0) {
        const Vector2 position = FromNormalized(x, y);
        MoveFinger(sdlFinger, position);
        _pending.pointers.push_back({PointerEvent::Type::Move, id, position});
    }
}

void SdlInputSource::FingerUp(std::int64_t sdlFinger, float x, float y) {
    if (const int id = FingerFor(sdlFinger); id >= 0) {
        _pending.pointers.push_back({PointerEvent::Type::Up, id, FromNormalized(x, y)});
        // Forgetting the finger frees its number for the next one down; its Up is already queued,
        // so it comes before that Down.
        std::erase_if(_fingers, [sdlFinger](const Finger& f) { return f.sdlId == sdlFinger; });
    }
}

bool SdlInputSource::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch screens also send made-up mouse events; their fingers already count.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                MouseButton(event.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(event.button.x),
                            static_cast<float>(event.button.y));
            }
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                MouseMotion(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                            static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
            }
            return true;
        case SDL_MOUSEWHEEL: {
            // The whole-notch count is used only when the precise value is zero.
            const float notches =
                event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
            // A flipped wheel reports the opposite sign, so negating it gives both settings the
            // same direction.
            MouseWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
            return true;
        }
        case SDL_FINGERDOWN:
            FingerDown(event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
            return true;
        case SDL_FINGERMOTION:
            FingerMotion(event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
            return true;
        case SDL_FINGERUP:
            FingerUp(event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
            return true;
        case SDL_KEYDOWN:
            // Auto-repeats of a held key are not queued and fall through to the false return.
            if (event.key.repeat == 0) {
                if (const auto key = KeyOf(event.key.keysym.sym)) {
                    KeyPressed(*key);
                    return true;
                }
            }
            return false;
        default:
            return false;
    }
}

void SdlInputSource::CancelAll() {
    for (const Finger& finger : _fingers) {
        // A cancel carries no new position, so the last one stored for the finger is sent.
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
    // A moved-from batch may keep its plain numbers, so without this reset the same scroll and
    // mouse motion could be reported again.
    _pending = {};
    return events;
}

bool SdlInputSource::touchSupported() const { return SDL_GetNumTouchDevices() > 0; }

}  // namespace engine
