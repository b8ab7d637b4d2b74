// SPDX-License-Identifier: MIT
#pragma once

#include "engine/platform/WindowPlacement.hpp"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

// No window could be made: no display, no OpenGL 3.3, or the system refused. The text is one line.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Convoy";
    int width = 540;  // in the desktop's points; the frame buffer may have more pixels on HiDPI
    int height = 960;
    // How width x height is taken against the screen's free area (WindowPlacement).
    WindowSizing sizing = WindowSizing::AsAsked;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;    // benchmarks and off-screen tools
    bool openGlEs = false;  // an OpenGL ES 3.0 context, as a phone has, instead of 3.3 core
};

// The game's one SDL window with its OpenGL 3.3 core context, current on the thread that made it.
class Window final {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit Window(Key) {}
    // Why no window can be opened here, when that is plain before trying (no display named in
    // the environment); nothing when one may be.
    static std::optional<std::string> MissingDisplay();
    // Throws WindowError.
    static std::unique_ptr<Window> Open(const WindowOptions& options);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The frame buffer's size in pixels, and the window's in points.
    int pixelWidth() const;
    int pixelHeight() const;
    int width() const;
    int height() const;

    bool fullscreen() const noexcept { return _fullscreen; }
    void SetFullscreen(bool fullscreen);

    void Swap();

    // For the platform's own event handling.
    void* nativeHandle() const noexcept { return _window; }
    unsigned int id() const;

private:
    void* _window = nullptr;   // SDL_Window
    void* _context = nullptr;  // SDL_GLContext
    bool _fullscreen = false;
};

}  // namespace engine
