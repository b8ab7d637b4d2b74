// SPDX-License-Identifier: MIT
// The yardstick for the game's start: the least a program can do to show an OpenGL 3.3 core
// window through SDL, made with the same window code the game uses. It opens the window, clears
// it, swaps once and exits; bench/StartBench.cpp times the game's start against it.

#include "engine/platform/Window.hpp"
#include "engine/render/Renderer.hpp"

#include <iostream>

int main() {
    try {
        const auto window = engine::Window::Open(engine::WindowOptions{});
        engine::Renderer::ClearToSky(window->pixelWidth(), window->pixelHeight());
        window->Swap();
    } catch (const engine::WindowError& error) {
        std::cerr << "convoy_bare_window: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
