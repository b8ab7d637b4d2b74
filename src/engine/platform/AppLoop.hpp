#pragma once

#include <functional>
#include <memory>

namespace engine {

class Renderer;
class Scene;
class SdlInputSource;
class Window;

// Runs the game in its window: the window's events, one scene frame with its measured length,
// the picture, and a cap of 60 frames a second that sleeps rather than spins. Esc or closing the
// window quits; F11 and Alt+Enter switch full screen; M toggles the sound. Losing the focus
// pauses the application (when asked to) and regaining it resumes.
class AppLoop final {
public:
    struct Options {
        bool pauseOnFocusLoss = true;
        int targetFrameRate = 60;
    };
    // Told when the player changes something the game keeps in its settings.
    struct Hooks {
        std::function<void(bool fullscreen)> fullscreenChanged;
        std::function<void()> muteToggled;
        std::function<void(int width, int height)> windowResized;  // in points, windowed only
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

    // Takes the window's waiting events without running a frame (for script-driven runs, whose
    // pointer input comes from the script); false once the player asked to quit.
    bool PumpEvents(bool pointerInput);

    bool quitRequested() const noexcept { return _quit; }
    bool paused() const noexcept { return _paused; }

private:
    void UpdateViewSize();
    void DrawFrame();

    Scene& _scene;
    Window& _window;
    Renderer& _renderer;
    std::shared_ptr<SdlInputSource> _input;
    Options _options;
    Hooks _hooks;
    std::shared_ptr<bool> _alive;
    bool _quit = false;
    bool _paused = false;
};

}  // namespace engine
