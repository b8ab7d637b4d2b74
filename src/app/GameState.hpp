#pragma once

#include <cstdint>

namespace Pellworth {

enum class GameState : std::int32_t {
    NONE = 0,      // before the first level has been loaded
    START = 1,     // a level is loaded and waits for the first tap
    PLAY = 2,      // the player draws and the convoy drives
    FINISH = 3,    // won; a tap goes on to the next level
    GAMEOVER = 4,  // lost; a tap plays the level again
};

}  // namespace Pellworth
