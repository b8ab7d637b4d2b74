#pragma once

#include <cstdint>
#include <functional>
#include <memory>

union SDL_Event;

namespace engine {

class Renderer;
class Scene;
class SdlInputSource;
class Window;

// Runs the game in its window: the window's events, one scene frame with its measured length,
// the picture, and a cap of 60 frames a second that sleeps rather than spins. Esc (but not in a
// browser) or closing the window quits; F11 and Alt+Enter switch full screen; M toggles the sound; P pauses and goes
// on. Losing the focus pauses the application (when asked to) and regaining it resumes, unless the player paused by
// hand: that pause lasts until the player goes on with P or a tap anywhere, and the tap that goes on reaches nothing
// else. While the player's pause lasts the loop keeps drawing the still frame, so that its overlay shows; no frame runs
// and no time passes.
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
        bool escapeQuits = !kInBrowser;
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

    bool quitRequested() const noexcept { return _quit; }
    // Paused for any reason: by the player or by the focus.
    bool paused() const;

private:
    void UpdateViewSize();
    void DrawFrame();
    void NoteFullscreenSize();
    void SizeChanged(int width, int height);
    // A press while the player's pause lasts goes on and is not handed to the game.
    bool ResumedByPress(const SDL_Event& event);

    Scene& _scene;
    Window& _window;
    Renderer& _renderer;
    std::shared_ptr<SdlInputSource> _input;
    Options _options;
    Hooks _hooks;
    std::shared_ptr<bool> _alive;
    bool _quit = false;
    // The full screen's size: a window size equal to it comes from the full screen, however late.
    int _fullscreenWidth = 0;
    int _fullscreenHeight = 0;
};

}  // namespace engine
