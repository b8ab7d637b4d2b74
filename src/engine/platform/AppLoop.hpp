// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Subscription.hpp"
#include "engine/input/Key.hpp"

#include <cstdint>
#include <functional>
#include <memory>

union SDL_Event;

namespace engine {

class ControllerPointer;
class Renderer;
class Scene;
class SdlInputSource;
class Window;

// Runs the game in its window: the window's events, one scene frame with its measured length,
// the picture, and a cap of 60 frames a second that sleeps rather than spins. Closing the window,
// or the game asking to quit (Scene::RequestQuit), ends the run; F11 and Alt+Enter switch full
// screen; M toggles the sound; every other key the game answers (Esc, P, Space, Enter...) goes to
// the game, which pauses on P. Losing the focus pauses the application (when asked to) and
// regaining it resumes, unless the player paused by hand: that pause lasts until the player goes
// on with P, Esc or a tap anywhere, and the tap that goes on reaches nothing else. While it lasts
// no frame runs, so its presses and keys go to the pause (PauseSwitch::PressWhilePaused), which
// lets what its overlay offers take them first; the loop keeps drawing the still frame, so that
// the overlay and its changes show, and no time passes. A game controller steers a pointer that
// reaches the game as the mouse does (ControllerPointer).
class AppLoop final {
public:
    struct Options {
#if defined(__EMSCRIPTEN__)
        static constexpr bool kInBrowser = true;
#else
        static constexpr bool kInBrowser = false;
#endif
        bool pauseOnFocusLoss = true;
        // A browser's tab out of sight pauses as the player would (a desktop window that hides has
        // lost the focus already), and a page is left by the browser's own controls, not by Esc.
        bool pauseWhenHidden = kInBrowser;
        int targetFrameRate = 60;
    };
    // Told when the player changes something the game keeps in its settings.
    struct Hooks {
        std::function<void(bool fullscreen)> fullscreenChanged;
        std::function<void()> muteToggled;
        // The window's size in points, told only in a window: a size seen while full screen, even
        // when it is reported after the switch back, is the screen's and not the window's.
        std::function<void(int width, int height)> windowResized;
    };

    // The loop draws in the scene's render step, so a frame driven by anything (a script) shows.
    AppLoop(Scene& scene, Window& window, Renderer& renderer, std::shared_ptr<SdlInputSource> input, Options options,
            Hooks hooks);
    ~AppLoop();
    AppLoop(const AppLoop&) = delete;
    AppLoop& operator=(const AppLoop&) = delete;

    // Runs frames until the player quits, or `frames` frames when it is above 0. Returns the
    // number of frames run.
    int Run(int frames = 0);

    // What one pass of the loop did.
    enum class Pass { Quit, Paused, Frame };
    // One pass: the window's events, then one frame unless the game is paused. It never waits, so
    // a host that paces the frames itself (a browser's animation frames) can call it once a frame;
    // Run is this in a loop with the waits of a desktop. `measuredMicroseconds` is the frame's
    // length; 0 takes a nominal frame (the first of a run has nothing to measure).
    Pass RunPass(std::int64_t measuredMicroseconds);

    // Takes the window's waiting events without running a frame (for script-driven runs, whose
    // pointer input comes from the script); false once the player asked to quit.
    bool PumpEvents(bool pointerInput);

    // The player's settings changed while the game runs. Full screen switches as F11 does, and
    // tells the fullscreenChanged hook the same way.
    void SetFullscreen(bool fullscreen);
    void SetPauseOnFocusLoss(bool pause) noexcept { _options.pauseOnFocusLoss = pause; }

    // The window was closed, or the game asked to quit.
    bool quitRequested() const noexcept;
    // Paused for any reason: by the player or by the focus.
    bool paused() const;

private:
    void UpdateViewSize();
    void DrawFrame();
    void NoteFullscreenSize();
    void SizeChanged(int width, int height);
    // A press while the player's pause lasts is the pause's and is not handed to the game.
    bool TakenByPause(const SDL_Event& event);
    // A key the game answers: the pause's while it lasts, else the game's.
    void KeyPressed(Key key, bool toGame);
    // The controller's pointer for a frame of `seconds`, into the input as the mouse.
    void SteerController(float seconds);

    Scene& _scene;
    Window& _window;
    Renderer& _renderer;
    std::shared_ptr<SdlInputSource> _input;
    std::unique_ptr<ControllerPointer> _controller;
    Options _options;
    Hooks _hooks;
    std::shared_ptr<bool> _alive;
    bool _quit = false;
    Subscription _pauseWatch;
    // The full screen's size: a window size equal to it comes from the full screen, however late.
    int _fullscreenWidth = 0;
    int _fullscreenHeight = 0;
};

}  // namespace engine
