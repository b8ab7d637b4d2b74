// SPDX-License-Identifier: MIT
#include "game/FinishPm.hpp"

#include "engine/scene/Services.hpp"

namespace Pellworth {

FinishPm::FinishPm(const ctx& context) : _ctx(context) {
    AddUnsafe(_ctx.atFinish->Subscribe([this] { CheckCarsAtFinish(); }));
    if (_ctx.refused) {
        AddUnsafe(_ctx.refused->Subscribe([this] { _refused = true; }));
    }
    AddUnsafe(_ctx.crash->Subscribe([this] { Lose(); }));
}

void FinishPm::Lose() {
    const GameState state = _ctx.gameState->Value();
    // A finished leader drives on; whatever it hits after the win, the level stays won.
    if (state == GameState::FINISH) {
        return;
    }
    // The first reason stands: whatever else crashes after the loss does not change it.
    if (state != GameState::GAMEOVER && _ctx.outcome) {
        // The trail the convoy drove stays with the reason.
        LevelOutcome outcome = _ctx.outcome->Value();
        outcome.crashed = true;
        outcome.carsWanted = _ctx.needCarCount;
        if (_refused) {
            outcome.reason = LevelOutcome::Reason::WrongCount;
            outcome.carsCame = _ctx.carsCount->Value();
        } else {
            outcome.reason = LevelOutcome::Reason::LeaderCrashed;
            outcome.hit = _ctx.hitting ? _ctx.hitting->Value() : std::nullopt;
        }
        _ctx.outcome->SetValue(std::move(outcome));
    }
    _ctx.gameState->SetValue(GameState::GAMEOVER);
}

void FinishPm::CheckCarsAtFinish() {
    _ctx.carAtFinish->Notify();
    if (const auto& haptics = engine::Services::Current().haptics) {
        haptics->Play(engine::HapticKind::Success);
    }
}

}  // namespace Pellworth
