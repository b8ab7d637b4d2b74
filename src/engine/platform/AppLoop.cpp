#include "engine/platform/AppLoop.hpp"

#include "engine/platform/SdlInputSource.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/ui/PauseSwitch.hpp"

#include <SDL.h>

#include <algorithm>

namespace engine {

AppLoop::AppLoop(Scene& scene, Window& window, Renderer& renderer, std::shared_ptr<SdlInputSource> input,
                 Options options, Hooks hooks)
    : _scene(scene),
      _window(window),
      _renderer(renderer),
      _input(std::move(input)),
      _options(options),
      _hooks(std::move(hooks)),
      _alive(std::make_shared<bool>(true)) {
    UpdateViewSize();
    if (_window.fullscreen()) {
        NoteFullscreenSize();
    }
    // The scene cannot forget a frame step; the flag keeps a step from reaching a gone loop.
    std::weak_ptr<bool> alive = _alive;
    _scene.AddFrameStep(FramePhase::Render, [this, alive] {
        if (alive.lock()) {
            DrawFrame();
        }
    });
}

AppLoop::~AppLoop() = default;

bool AppLoop::paused() const { return PauseSwitch::Of(_scene).paused(); }

void AppLoop::NoteFullscreenSize() {
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(_window.nativeHandle()));
    if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
        _fullscreenWidth = bounds.w;
        _fullscreenHeight = bounds.h;
    }
}

void AppLoop::SizeChanged(int width, int height) {
    UpdateViewSize();
    if (_window.fullscreen()) {
        return;
    }
    // Leaving full screen, some desktops still report the full screen's size once the window is
    // back; keeping that would reopen the window as large as the screen.
    if (width == _fullscreenWidth && height == _fullscreenHeight) {
        return;
    }
    if (_hooks.windowResized) {
        _hooks.windowResized(width, height);
    }
}

bool AppLoop::ResumedByPress(const SDL_Event& event) {
    PauseSwitch& pause = PauseSwitch::Of(_scene);
    if (!pause.pausedByPlayer()) {
        return false;
    }
    // Touch screens send a made-up mouse press beside the finger's; the finger goes on.
    const bool mouse = event.type == SDL_MOUSEBUTTONDOWN && event.button.which != SDL_TOUCH_MOUSEID;
    if (!mouse && event.type != SDL_FINGERDOWN) {
        return false;
    }
    // The press only goes on: it never reaches the input, so it starts no stroke, and the moves
    // and the lift that follow it find no finger down and are let through harmlessly.
    pause.SetPausedByPlayer(false);
    return true;
}

void AppLoop::UpdateViewSize() {
    const int pixelWidth = std::max(_window.pixelWidth(), 1);
    const int pixelHeight = std::max(_window.pixelHeight(), 1);
    Screen::SetResolution(pixelWidth, pixelHeight);
    _input->SetViewSize(_window.width(), _window.height(), pixelWidth, pixelHeight);
}

void AppLoop::DrawFrame() {
    _renderer.Render(_scene, _window.pixelWidth(), _window.pixelHeight());
    _window.Swap();
}

bool AppLoop::PumpEvents(bool pointerInput) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                _quit = true;
                break;
            case SDL_KEYDOWN: {
                if (event.key.repeat) {
                    break;
                }
                const SDL_Keycode key = event.key.keysym.sym;
                const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
                if (key == SDLK_ESCAPE) {
                    _quit = _options.escapeQuits;
                } else if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                    SetFullscreen(!_window.fullscreen());
                } else if (key == SDLK_m && !alt && _hooks.muteToggled) {
                    _hooks.muteToggled();
                } else if (key == SDLK_p && !alt) {
                    PauseSwitch& pause = PauseSwitch::Of(_scene);
                    pause.TogglePausedByPlayer();
                    // As when the focus goes: a finger down when the game stops is let go of, so
                    // that no half stroke waits for the game to go on.
                    if (pause.pausedByPlayer()) {
                        _input->CancelAll();
                    }
                }
                break;
            }
            case SDL_WINDOWEVENT:
                if (event.window.windowID != _window.id()) {
                    break;
                }
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The size the event tells, not the window's now: a late event must not
                        // pass for a newer size.
                        SizeChanged(event.window.data1, event.window.data2);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        _input->CancelAll();
                        if (_options.pauseOnFocusLoss) {
                            PauseSwitch::Of(_scene).SetFocusLost(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        // Ends only the focus's own pause; the player's lasts until they go on.
                        PauseSwitch::Of(_scene).SetFocusLost(false);
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                        // Coming back shows the pause instead of a convoy that drove on unseen.
                        if (_options.pauseWhenHidden && _options.pauseOnFocusLoss) {
                            _input->CancelAll();
                            PauseSwitch::Of(_scene).SetPausedByPlayer(true);
                        }
                        break;
                    default:
                        break;
                }
                break;
            default:
                if (pointerInput && !ResumedByPress(event)) {
                    _input->Handle(event);
                }
                break;
        }
    }
    return !_quit;
}

void AppLoop::SetFullscreen(const bool fullscreen) {
    if (fullscreen == _window.fullscreen()) {
        return;
    }
    _window.SetFullscreen(fullscreen);
    if (_window.fullscreen()) {
        NoteFullscreenSize();
    }
    UpdateViewSize();
    if (_hooks.fullscreenChanged) {
        _hooks.fullscreenChanged(_window.fullscreen());
    }
}

AppLoop::Pass AppLoop::RunPass(const std::int64_t measuredMicroseconds) {
    if (_quit || !PumpEvents(true)) {
        return Pass::Quit;
    }
    if (paused()) {
        // Nothing moves while the game is paused. The player's pause keeps its still frame and
        // overlay on the screen (a window uncovered or resized is drawn again).
        if (PauseSwitch::Of(_scene).pausedByPlayer()) {
            DrawFrame();
        }
        return Pass::Paused;
    }
    _scene.Tick(measuredMicroseconds > 0 ? measuredMicroseconds : Time::kHeadlessFrameMicroseconds);
    return Pass::Frame;
}

int AppLoop::Run(int frames) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 frameTicks = frequency / static_cast<Uint64>(std::max(_options.targetFrameRate, 1));
    Uint64 previous = SDL_GetPerformanceCounter();
    int ran = 0;
    while (!_quit && (frames <= 0 || ran < frames)) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        const auto measured = static_cast<std::int64_t>((frameStart - previous) * 1'000'000 / frequency);
        const Pass pass = RunPass(ran == 0 ? 0 : measured);
        if (pass == Pass::Quit) {
            break;
        }
        if (pass == Pass::Paused) {
            // A window in the background, or a paused game, just waits for its events; the frame
            // after it does not count the pause.
            SDL_WaitEventTimeout(nullptr, 100);
            previous = SDL_GetPerformanceCounter();
            continue;
        }
        previous = frameStart;
        ++ran;
        if (frames > 0 && ran >= frames) {
            break;  // no frame follows the last one to wait for
        }
        // Vsync usually waits already; on a faster screen or without vsync, sleep off the rest.
        const Uint64 spent = SDL_GetPerformanceCounter() - frameStart;
        if (spent < frameTicks) {
            const auto remainingMs = static_cast<Uint32>((frameTicks - spent) * 1000 / frequency);
            if (remainingMs > 0) {
                SDL_Delay(remainingMs);
            }
        }
    }
    return ran;
}

}  // namespace engine
