// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Pellworth {

enum class GameState : std::int32_t {
    NONE = 0,      // before the first level has been loaded
    START = 1,     // a level is loaded and waits for the first tap
    PLAY = 2,      // the player draws and the convoy drives
    FINISH = 3,    // won; a tap goes on to the next level
    GAMEOVER = 4,  // lost; a tap plays the level again
};

constexpr std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::NONE:
            return "NONE";
        case GameState::START:
            return "START";
        case GameState::PLAY:
            return "PLAY";
        case GameState::FINISH:
            return "FINISH";
        case GameState::GAMEOVER:
            return "GAMEOVER";
    }
    return "NONE";
}

constexpr std::optional<GameState> GameStateFromName(std::string_view name) {
    for (const GameState state :
         {GameState::NONE, GameState::START, GameState::PLAY, GameState::FINISH, GameState::GAMEOVER}) {
        if (GameStateName(state) == name) {
            return state;
        }
    }
    return std::nullopt;
}

}  // namespace Pellworth
