// SPDX-License-Identifier: MIT
#include "engine/scene/Screen.hpp"

#include "engine/scene/Scene.hpp"

#include <stdexcept>
#include <string>

namespace engine {

// Static access to the view size, which is stored per scene: calls go through the current scene's
// screen, so a size set while one scene is current does not reach another.
Screen& Screen::Current() { return Scene::Current().screen(); }

int Screen::width() { return Current()._width; }

int Screen::height() { return Current()._height; }

void Screen::SetResolution(int width, int height) {
    // Checked before either side is written, so a rejected size such as 0 x 1920 leaves the old
    // one whole.
    if (width < 1 || height < 1) {
        throw std::invalid_argument("A screen of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " pixels cannot show anything.");
    }
    Screen& screen = Current();
    screen._width = width;
    screen._height = height;
}

}  // namespace engine
