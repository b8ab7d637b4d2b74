// SPDX-License-Identifier: MIT
#include "game/LevelStarsPm.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Services.hpp"
#include "track/CoinsPm.hpp"

#include <fmt/format.h>

namespace Pellworth {

LevelStarsPm::LevelStarsPm(const ctx& context) : _ctx(context) {
    if (const auto& store = engine::Services::Current().preferences) {
        _stars = LevelStars::Load(*store);
    }
    AddUnsafe(_ctx.gameState->Subscribe([this](const GameState& state) { ReactGameState(state); }));
}

void LevelStarsPm::ReactGameState(GameState state) {
    switch (state) {
        case GameState::START:
            _lastWin.reset();
            break;
        case GameState::PLAY:
            // The convoy cannot reach a coin before PLAY, and coins spent before it (in a shop
            // over the start screen) are not the attempt's.
            _coinsAtPlay = _ctx.shopCurrencyAmount->Value();
            break;
        case GameState::FINISH:
            KeepWin();
            break;
        case GameState::NONE:
        case GameState::GAMEOVER:
            _lastWin.reset();
            break;
    }
}

void LevelStarsPm::KeepWin() {
    Win win;
    win.levelIndex = _ctx.levelIndex->Value();
    const long long gained = static_cast<long long>(_ctx.shopCurrencyAmount->Value()) - _coinsAtPlay;
    win.coinsTaken = gained > 0 ? static_cast<int>(gained / CoinsPm::kCoinValue) : 0;
    win.coinsInLevel = _ctx.coinsInLevel ? _ctx.coinsInLevel() : 0;
    win.stars = LevelStars::ForWin(win.coinsTaken, win.coinsInLevel);
    win.bestBefore = _stars.Best(win.levelIndex);
    if (_stars.Record(win.levelIndex, win.stars)) {
        // One write of the whole record: a crash keeps the old best or the new one, never half.
        if (const auto& store = engine::Services::Current().preferences) {
            _stars.Save(*store);
        }
    }
    win.best = _stars.Best(win.levelIndex);
    _lastWin = win;
    engine::Log::Info(fmt::format("Level {} won with {} of 3 stars ({} of {} coins); best {}", engine::SaturatingAdd(win.levelIndex, 1),
                                  win.stars, win.coinsTaken, win.coinsInLevel, win.best));
    if (_ctx.won) {
        _ctx.won->Notify(win);
    }
}

}  // namespace Pellworth
