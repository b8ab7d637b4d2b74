// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/input/IInputSource.hpp"
#include "engine/input/Key.hpp"
#include "engine/input/Touch.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// The player's fingers and mouse as game code reads them in a frame: touches with their phases,
// the primary pointer and the mouse axes. The scene samples its source once per frame, at the
// start of the frame, so every reader in the frame sees the same picture; the static API reads
// the current scene's input.
//
// Finger 0 is the primary pointer: the mouse position and mouse button 0 follow it, and a mouse
// without a touch screen is reported as finger 0 while its button is held, so a click is a tap.
//
// Every phase is visible for at least one frame: a finger that goes down and up between two
// frames shows Began in the first frame and Ended in the next; whatever that finger does after
// its lift waits for the frame after its Ended. No press is ever lost or seen twice.
class Input {
public:
    // Axis units: ten pixels of mouse motion or one wheel notch make 1 and 0.1.
    static constexpr float kMouseAxisPerPixel = 0.1f;
    static constexpr float kScrollAxisPerNotch = 0.1f;
    static constexpr int kPrimaryFinger = 0;

    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // This frame's touches, ordered by finger id; the list is valid until the next frame.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // The primary pointer in screen pixels (z is 0); it stays where the finger last was.
    static Vector3 mousePosition();
    // Button 0 is held while finger 0 is down; buttons 1 and 2 are never reported.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // "Mouse X", "Mouse Y" (this frame's mouse motion) and "Mouse ScrollWheel"; any other name
    // is an error, so a misspelt axis does not read as a resting one.
    static float GetAxis(std::string_view axisName);
    static bool touchSupported();
    // True in the frame after the key was pressed.
    static bool GetKeyDown(Key key);

    // A new source takes over from the next frame; fingers held on the old one are canceled.
    void SetSource(std::shared_ptr<IInputSource> source);
    IInputSource* source() const noexcept { return _source.get(); }

    // The input the static API reads: the scene that becomes current installs its own here, and
    // none when no scene is left.
    static void SetCurrent(Input* input) noexcept;

    // The frame's input step: takes the source's events and works out this frame's touches.
    void Sample();

private:
    struct Finger {
        Touch touch;
        Vector2 positionAtFrameStart{0.0f};
        bool downThisFrame = false;
    };

    static Input& Current();

    Finger* FindFinger(int fingerId);
    // Returns false when the event has to wait for the next frame.
    bool Apply(const PointerEvent& event);
    void FinishPhases();
    const Touch* PrimaryTouch() const;

    std::shared_ptr<IInputSource> _source;
    std::vector<Finger> _fingers;        // ordered by finger id
    std::vector<PointerEvent> _held;     // events waiting for the next frame
    std::vector<int> _settledThisFrame;  // fingers whose later events wait for the next frame
    std::vector<Touch> _touches;
    Vector2 _pointerPosition{0.0f};
    Vector2 _mouseMotion{0.0f};
    float _scrollWheel = 0.0f;
    std::vector<Key> _keysDown;
};

}  // namespace engine
