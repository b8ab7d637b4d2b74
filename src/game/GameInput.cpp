// SPDX-License-Identifier: MIT
#include "game/GameInput.hpp"

#include "engine/input/Input.hpp"
#include "engine/rx/EveryUpdate.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/PauseSwitch.hpp"

namespace Pellworth {

GameInput::GameInput(const ctx& context) : _ctx(context) {
    AddUnsafe(engine::EveryUpdate()
                  .Where([](const std::int64_t&) { return engine::Input::GetMouseButtonDown(0); })
                  .Subscribe([this](const std::int64_t&) { Click(true); }));
    AddUnsafe(engine::EveryUpdate().Subscribe([this](const std::int64_t&) { Keys(); }));
}

void GameInput::Keys() {
    using engine::Input;
    using engine::Key;
    // Asked before Esc closes a screen, so the Esc that closes it does not let a Space through.
    const bool taken = _ctx.tapsTaken && _ctx.tapsTaken();
    engine::Scene& scene = engine::Scene::Current();
    if (Input::GetKeyDown(Key::Escape)) {
        const bool closed = _ctx.closeTopScreen && _ctx.closeTopScreen();
        if (!closed) {
            engine::PauseSwitch::Of(scene).SetPausedByPlayer(true);
        }
    }
    if (Input::GetKeyDown(Key::P)) {
        engine::PauseSwitch::Of(scene).SetPausedByPlayer(true);
    }
    // A key that paused this frame leaves the rest of the frame's keys to nobody.
    if (engine::PauseSwitch::Of(scene).pausedByPlayer()) {
        return;
    }
    if (!taken && (Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Enter))) {
        _ctx._onClick->Notify();
    }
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
