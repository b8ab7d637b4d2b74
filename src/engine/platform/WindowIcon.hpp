// SPDX-License-Identifier: MIT
#pragma once

#include "engine/render/PngFile.hpp"

namespace engine {

// The game's own icon on its window, for the title bar and the desktop's window switcher: the
// 64-pixel picture the build draws from desktop/convoy.svg, carried inside the program so that
// setting it never depends on an installed file.
class WindowIcon final {
public:
    static constexpr int kSize = 64;

    // The icon as RGBA, top row first. Throws PngError when the carried bytes are no picture.
    static PngFile Picture();

    // Gives an SDL window the icon. A failure is only logged: the game plays as well without it.
    static void SetOn(void* sdlWindow) noexcept;
};

}  // namespace engine
