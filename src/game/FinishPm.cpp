#include "game/FinishPm.hpp"

#include "engine/core/Services.hpp"

namespace Pellworth {

FinishPm::FinishPm(const ctx& context) : _ctx(context) {
    AddUnsafe(_ctx.atFinish->Subscribe([this] { CheckCarsAtFinish(); }));
    AddUnsafe(_ctx.crash->Subscribe([this] { _ctx.gameState->SetValue(GameState::GAMEOVER); }));
}

void FinishPm::CheckCarsAtFinish() {
    _ctx.carAtFinish->Notify();
    if (const auto& haptics = engine::Services::Current().haptics) {
        haptics->Play(engine::HapticKind::Success);
    }
}

}  // namespace Pellworth
