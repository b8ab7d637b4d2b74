// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <vector>

namespace engine {
class Scene;
}

namespace Pellworth {

class MenuScreen;

// The screens over the level that a scene holds, listed as they wake and dropped as they go, so
// that asking which one is on top looks at a handful of screens, not at every object each frame.
class MenuScreens final {
public:
    explicit MenuScreens(engine::Scene& /*scene*/) {}

    static MenuScreens& Of(engine::Scene& scene);

    void Add(MenuScreen* screen) {
        if (std::find(_screens.begin(), _screens.end(), screen) == _screens.end()) {
            _screens.push_back(screen);
        }
    }
    void Remove(MenuScreen* screen) { std::erase(_screens, screen); }
    const std::vector<MenuScreen*>& all() const noexcept { return _screens; }

private:
    std::vector<MenuScreen*> _screens;
};

}  // namespace Pellworth
