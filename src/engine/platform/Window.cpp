// SPDX-License-Identifier: MIT
#include "engine/platform/Window.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/WindowIcon.hpp"
#include "engine/render/Gl.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdlib>

namespace engine {

namespace {

SDL_Window* AsWindow(void* window) { return static_cast<SDL_Window*>(window); }

// What a player can do about a missing display; a headless run only plays scripts, so it is named
// for those and not as another way to play.
constexpr const char* kNoDisplayAdvice =
    ": start the game from a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY to the desktop's "
    "display; use --headless only for scripted runs without a window";

bool IsSet(const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
}

// The window opens on the first display, inside what its panels and docks leave free. Without
// that area (a display SDL cannot measure) it opens centred at the size it was given.
WindowRect PlaceOnScreen(const WindowOptions& options) {
    constexpr int kDisplay = 0;
    const WindowRect centred{static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(kDisplay)),
                             static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(kDisplay)), options.width, options.height};
#if defined(__EMSCRIPTEN__)  // the page lays out its canvas; the screen around it is not the game's
    return centred;
#else
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(kDisplay, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        Log::Warning(fmt::format("Cannot measure the screen ({}); the window opens at {}x{}.", SDL_GetError(),
                                 options.width, options.height));
        return centred;
    }
    return WindowPlacement::Place({usable.x, usable.y, usable.w, usable.h}, options.sizing, options.width,
                                  options.height);
#endif
}

}  // namespace

std::optional<std::string> Window::MissingDisplay() {
#if !defined(__EMSCRIPTEN__)  // in a browser the page is the display
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) {
        return std::string("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)") +
               kNoDisplayAdvice;
    }
#endif
    return std::nullopt;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (const auto missing = MissingDisplay()) {
        throw WindowError(*missing);
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw WindowError(fmt::format("no display to open a window on ({}){}", SDL_GetError(), kNoDisplayAdvice));
        }
#if !defined(__SANITIZE_ADDRESS__)
        // Under the address sanitizer SDL keeps the X and GL libraries loaded to the end, so that
        // leak reports can still name the library behind what they hold for the process's life.
        std::atexit(SDL_Quit);
#endif
    }
    // SDL falls back to drawing nowhere when no display answers; that is no window for a player,
    // unless someone chose it on purpose through SDL_VIDEODRIVER.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !IsSet("SDL_VIDEODRIVER")) {
        throw WindowError(std::string("no display to open a window on (neither X11 nor Wayland answered)") +
                          kNoDisplayAdvice);
    }
    auto window = std::make_unique<Window>(Key{});
#if defined(__EMSCRIPTEN__)
    const bool openGlEs = true;  // WebGL 2 is OpenGL ES 3.0
#else
    const bool openGlEs = options.openGlEs;
#endif
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, openGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        openGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Anti-aliasing happens in the renderer's own multisampled target, so any visual will do.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const WindowRect placed = PlaceOnScreen(options);
    window->_window = SDL_CreateWindow(options.title.c_str(), placed.x, placed.y, placed.width, placed.height, flags);
    if (!window->_window) {
        const std::string reason = SDL_GetError();
        throw WindowError(fmt::format("could not open a window ({})", reason));
    }
    WindowIcon::SetOn(window->_window);
    window->_fullscreen = options.fullscreen;
    window->_context = SDL_GL_CreateContext(AsWindow(window->_window));
    if (!window->_context) {
        throw WindowError(fmt::format("no OpenGL {} context ({})", openGlEs ? "ES 3.0" : "3.3 core", SDL_GetError()));
    }
    SDL_GL_MakeCurrent(AsWindow(window->_window), static_cast<SDL_GLContext>(window->_context));
#if !defined(__EMSCRIPTEN__)  // a browser paces the frames by its own animation frames
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    } else if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
#endif
    const GlContextInfo gl = Gl::DescribeContext();
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(AsWindow(window->_window), &x, &y);
    Log::Info(fmt::format("Window {}x{} ({}x{} pixels) at {},{}, OpenGL {} on {}", window->width(), window->height(),
                          window->pixelWidth(), window->pixelHeight(), x, y, gl.version, gl.renderer));
    return window;
}

Window::~Window() {
    if (_context) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    }
    if (_window) {
        SDL_DestroyWindow(AsWindow(_window));
    }
    // The video system stays up for the next window (opening it again and again is slow and, on
    // a busy X server, not always granted); it closes when the process ends.
}

int Window::pixelWidth() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(AsWindow(_window), &w, &h);
    return w;
}

int Window::pixelHeight() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(AsWindow(_window), &w, &h);
    return h;
}

int Window::width() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(AsWindow(_window), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(AsWindow(_window), &w, &h);
    return h;
}

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == _fullscreen) {
        return;
    }
    if (SDL_SetWindowFullscreen(AsWindow(_window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(fmt::format("Could not switch the window {} full screen: {}", fullscreen ? "to" : "out of",
                                 SDL_GetError()));
        return;
    }
    _fullscreen = fullscreen;
}

void Window::Swap() { SDL_GL_SwapWindow(AsWindow(_window)); }

unsigned int Window::id() const { return SDL_GetWindowID(AsWindow(_window)); }

}  // namespace engine
