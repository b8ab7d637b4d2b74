#include "game/FinishPm.hpp"

#include "engine/scene/Services.hpp"

namespace Pellworth {

FinishPm::FinishPm(const ctx& context) : _ctx(context) {
    AddUnsafe(_ctx.atFinish->Subscribe([this] { CheckCarsAtFinish(); }));
    AddUnsafe(_ctx.crash->Subscribe([this] {
        // A finished leader drives on; whatever it hits after the win, the level stays won.
        if (_ctx.gameState->Value() != GameState::FINISH) {
            _ctx.gameState->SetValue(GameState::GAMEOVER);
        }
    }));
}

void FinishPm::CheckCarsAtFinish() {
    _ctx.carAtFinish->Notify();
    if (const auto& haptics = engine::Services::Current().haptics) {
        haptics->Play(engine::HapticKind::Success);
    }
}

}  // namespace Pellworth
