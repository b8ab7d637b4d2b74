// SPDX-License-Identifier: MIT
#pragma once

#include "engine/input/IInputSource.hpp"

#include <cstdint>
#include <optional>
#include <vector>

union SDL_Event;

namespace engine {

// The window's pointer input for engine::Input: the mouse as finger 0, and a touch screen's
// fingers as touches numbered from 0 in the order they went down (the lowest free number).
// The app loop hands it every SDL event; positions become frame-buffer pixels, origin bottom left.
class SdlInputSource final : public IInputSource {
public:
    // Window size in points and frame-buffer size in pixels, for HiDPI screens.
    void SetViewSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Returns true when the event was pointer input or a key the game answers.
    bool Handle(const SDL_Event& event);
    // The key the game answers for an SDL key code, if any.
    static std::optional<Key> KeyOf(std::int32_t sdlKeycode);
    // Where a press lands in screen pixels, when the event is a finger or the mouse going down
    // (not the mouse a touch screen makes up beside its finger).
    std::optional<Vector2> PressPoint(const SDL_Event& event) const;
    // A window point (from the top left) in screen pixels, origin bottom left.
    Vector2 FromWindowPoint(float x, float y) const;

    // What Handle makes of SDL's events, in plain values. Mouse points are window points from
    // the top left; finger points are fractions of the window from the top left.
    void MouseButton(bool down, float x, float y);
    void MouseMotion(float x, float y, float dx, float dy);
    void MouseWheel(float notches);
    void KeyPressed(Key key) { _pending.keys.push_back(key); }
    void FingerDown(std::int64_t sdlFinger, float x, float y);
    void FingerMotion(std::int64_t sdlFinger, float x, float y);
    void FingerUp(std::int64_t sdlFinger, float x, float y);

    InputEvents Poll() override;
    bool touchSupported() const override;

    // Lifts every held finger, as when the window loses focus mid-stroke.
    void CancelAll();

private:
    struct Finger {
        std::int64_t sdlId = 0;
        int fingerId = 0;
        Vector2 position{0.0f};
    };

    Vector2 FromNormalized(float x, float y) const;
    int FingerFor(std::int64_t sdlId) const;
    int AddFinger(std::int64_t sdlId, Vector2 position);
    void MoveFinger(std::int64_t sdlId, Vector2 position);

    InputEvents _pending;
    std::vector<Finger> _fingers;
    bool _mouseDown = false;
    Vector2 _mousePosition{0.0f};
    int _windowWidth = 1;
    int _windowHeight = 1;
    int _pixelWidth = 1;
    int _pixelHeight = 1;
};

}  // namespace engine
