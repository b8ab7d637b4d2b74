// SPDX-License-Identifier: MIT
#include "game/GamePm.hpp"

#include "engine/core/Log.hpp"

#include <fmt/format.h>

#include <exception>

namespace Pellworth {

GamePm::GamePm(const ctx& context) : _ctx(context) {
    AddUnsafe(_ctx._gameState->Subscribe([this](const GameState& state) { currenGameState = state; }));
    AddUnsafe(_ctx._onClick->Subscribe([this] { GetClick(); }));
}

void GamePm::GetClick() {
    // A failure while the tap is handled is the engine's to report; the tap itself was delivered,
    // so the next finger of the same frame is still heard.
    try {
        HandleClick();
    } catch (const std::exception& error) {
        engine::Log::Error(fmt::format("GamePm: {}", error.what()));
    }
}

void GamePm::HandleClick() {
    switch (currenGameState) {
        case GameState::START:
            _ctx._gameState->SetValue(GameState::PLAY);
            break;
        case GameState::FINISH:
            _ctx.Finish->Notify();
            break;
        case GameState::GAMEOVER:
            _ctx.GameOver->Notify();
            break;
        case GameState::NONE:
        case GameState::PLAY:
            break;
    }
}

}  // namespace Pellworth
