// SPDX-License-Identifier: MIT
#include "engine/ui/PauseSwitch.hpp"

#include "engine/scene/Scene.hpp"

#include <utility>

namespace engine {

// Joins the player's pause and the focus loss into one state. Each setter notes the joint state,
// changes its own flag and lets Tell pass on only a real change to the scene. While the player's
// flag is set, presses and keys go to the installed handler first, and what it leaves may end the
// pause.
PauseSwitch& PauseSwitch::Of(Scene& scene) { return scene.System<PauseSwitch>(); }

void PauseSwitch::SetPausedByPlayer(bool paused) {
    if (_byPlayer == paused) {
        return;
    }
    const bool was = this->paused();
    _byPlayer = paused;
    Tell(was);
    // Sent even if a focus loss already held the pause and the scene heard nothing, because it
    // reports the player's flag alone.
    _byPlayerChanged.OnNext(paused);
}

Subscription PauseSwitch::SetPausedInput(PausedInput handler) {
    _pausedInput = std::make_shared<PausedInput>(std::move(handler));
    // Empties only its own handler: one that replaced it keeps working.
    return MakeSubscription([held = std::weak_ptr<PausedInput>(_pausedInput)] {
        if (const auto alive = held.lock()) {
            *alive = {};
        }
    });
}

bool PauseSwitch::PressWhilePaused(Vector2 screenPoint) {
    if (!_byPlayer) {
        return false;
    }
    // A copy: the handler may replace itself (the game ends the level's display in answer).
    const auto press = _pausedInput->press;
    if (!(press && press(screenPoint))) {
        SetPausedByPlayer(false);
    }
    return true;
}

bool PauseSwitch::KeyWhilePaused(Key key) {
    if (!_byPlayer) {
        return false;
    }
    // Copied for the same reason as the press handler: the call may replace or empty the original.
    const auto handler = _pausedInput->key;
    if (handler && handler(key)) {
        return true;
    }
    if (key == Key::P || key == Key::Escape) {
        SetPausedByPlayer(false);
    }
    return true;
}

void PauseSwitch::SetFocusLost(bool lost) {
    if (_focusLost == lost) {
        return;
    }
    const bool was = paused();
    _focusLost = lost;
    Tell(was);
}

void PauseSwitch::Tell(bool wasPaused) {
    if (wasPaused != paused()) {
        _scene.SetApplicationPaused(paused());
    }
}

}  // namespace engine
