#include "game/GameInput.hpp"

#include "engine/input/Input.hpp"
#include "engine/rx/EveryUpdate.hpp"
#include "engine/ui/EventSystem.hpp"

namespace Pellworth {

GameInput::GameInput(const ctx& context) : _ctx(context) {
    AddUnsafe(engine::EveryUpdate()
                  .Where([](const std::int64_t&) { return engine::Input::GetMouseButtonDown(0); })
                  .Subscribe([this](const std::int64_t&) { Click(true); }));
}

void GameInput::Click(bool /*state*/) {
    if (_ctx.tapsTaken && _ctx.tapsTaken()) {
        return;
    }
    // A copy: a tap may load a level, which must not disturb the walk over this frame's touches.
    const auto touches = engine::Input::touches();
    for (const engine::Touch& touch : touches) {
        if (!engine::EventSystem::IsPointerOverGameObject(touch.fingerId)) {
            _ctx._onClick->Notify();
        } else if (!engine::EventSystem::currentSelectedGameObject()) {
            _ctx._onClick->Notify();
        }
    }
}

}  // namespace Pellworth
