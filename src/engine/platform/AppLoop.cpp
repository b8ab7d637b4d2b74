// SPDX-License-Identifier: MIT
#include "engine/platform/AppLoop.hpp"

#include "engine/platform/ControllerPointer.hpp"
#include "engine/platform/SdlInputSource.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/ui/PauseSwitch.hpp"
#include "engine/ui/PointerCursor.hpp"

#include <SDL.h>

#include <algorithm>

namespace engine {

AppLoop::AppLoop(Scene& scene, Window& window, Renderer& renderer, std::shared_ptr<SdlInputSource> input,
                 Options options, Hooks hooks)
    : _scene(scene),
      _window(window),
      _renderer(renderer),
      _input(std::move(input)),
      _controller(std::make_unique<ControllerPointer>()),
      _options(options),
      _hooks(std::move(hooks)),
      _alive(std::make_shared<bool>(true)) {
    UpdateViewSize();
    if (_window.fullscreen()) {
        NoteFullscreenSize();
    }
    // However the player pauses (P, Esc, the button), a finger down when the game stops is let go
    // of, so that no half stroke waits for the game to go on.
    _pauseWatch = PauseSwitch::Of(_scene).pausedByPlayerChanged().Subscribe([this](const bool& paused) {
        if (paused) {
            _input->CancelAll();
        }
    });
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

bool AppLoop::quitRequested() const noexcept { return _quit || _scene.quitRequested(); }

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

bool AppLoop::TakenByPause(const SDL_Event& event) {
    const auto point = _input->PressPoint(event);
    // The press only goes on (or presses what the pause shows): it never reaches the input, so it
    // starts no stroke, and the moves and the lift that follow it find no finger down and are let
    // through harmlessly.
    return point && PauseSwitch::Of(_scene).PressWhilePaused(*point);
}

void AppLoop::KeyPressed(const Key key, const bool toGame) {
    if (!PauseSwitch::Of(_scene).KeyWhilePaused(key) && toGame) {
        _input->KeyPressed(key);
    }
}

void AppLoop::SteerController(const float seconds) {
    for (const ControllerPointer::Output& out : _controller->Advance(seconds)) {
        switch (out.type) {
            case ControllerPointer::Output::Type::Move:
                _input->MouseMotion(out.point.x, out.point.y, out.delta.x, out.delta.y);
                break;
            case ControllerPointer::Output::Type::Press:
                if (!PauseSwitch::Of(_scene).PressWhilePaused(_input->FromWindowPoint(out.point.x, out.point.y))) {
                    _input->MouseButton(true, out.point.x, out.point.y);
                }
                break;
            case ControllerPointer::Output::Type::Release:
                _input->MouseButton(false, out.point.x, out.point.y);
                break;
            case ControllerPointer::Output::Type::Key:
                KeyPressed(out.key, true);
                break;
        }
    }
    PointerCursor& cursor = PointerCursor::Of(_scene);
    if (_controller->shown()) {
        const Vector2 at = _controller->position();
        cursor.Show(_input->FromWindowPoint(at.x, at.y), _controller->pressed());
    } else {
        cursor.Hide();
    }
}

void AppLoop::UpdateViewSize() {
    const int pixelWidth = std::max(_window.pixelWidth(), 1);
    const int pixelHeight = std::max(_window.pixelHeight(), 1);
    Screen::SetResolution(pixelWidth, pixelHeight);
    _input->SetViewSize(_window.width(), _window.height(), pixelWidth, pixelHeight);
    _controller->SetViewSize(_window.width(), _window.height());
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
                if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                    SetFullscreen(!_window.fullscreen());
                } else if (key == SDLK_m && !alt) {
                    if (_hooks.muteToggled) {
                        _hooks.muteToggled();
                    }
                } else if (const auto answered = SdlInputSource::KeyOf(key); answered && !alt) {
                    // A script plays the game itself; the window's keys do not reach it.
                    KeyPressed(*answered, pointerInput);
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
                if (_controller->Handle(event)) {
                    break;
                }
                if (!pointerInput || TakenByPause(event)) {
                    break;
                }
                if ((event.type == SDL_MOUSEMOTION && event.motion.which != SDL_TOUCH_MOUSEID) ||
                    event.type == SDL_FINGERDOWN || event.type == SDL_MOUSEBUTTONDOWN) {
                    _controller->OtherPointerUsed();
                }
                _input->Handle(event);
                break;
        }
    }
    return !quitRequested();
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
    if (quitRequested() || !PumpEvents(true)) {
        return Pass::Quit;
    }
    const std::int64_t frameMicroseconds =
        measuredMicroseconds > 0 ? measuredMicroseconds : Time::kHeadlessFrameMicroseconds;
    // The pointer moves while paused too, so that the controller can reach the pause's buttons.
    SteerController(static_cast<float>(std::min<std::int64_t>(frameMicroseconds, 100'000)) / 1e6f);
    if (quitRequested()) {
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
    _scene.Tick(frameMicroseconds);
    return Pass::Frame;
}

int AppLoop::Run(int frames) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 frameTicks = frequency / static_cast<Uint64>(std::max(_options.targetFrameRate, 1));
    Uint64 previous = SDL_GetPerformanceCounter();
    int ran = 0;
    while (!quitRequested() && (frames <= 0 || ran < frames)) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        const auto measured = static_cast<std::int64_t>((frameStart - previous) * 1'000'000 / frequency);
        const Pass pass = RunPass(ran == 0 ? 0 : measured);
        if (pass == Pass::Quit) {
            break;
        }
        if (pass == Pass::Paused) {
            // A window in the background, or a paused game, just waits for its events (a pointer
            // a controller steers wants its frames); the frame after it does not count the pause.
            if (_controller->steering()) {
                SDL_Delay(static_cast<Uint32>(1000 / std::max(_options.targetFrameRate, 1)));
            } else {
                SDL_WaitEventTimeout(nullptr, 100);
            }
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
