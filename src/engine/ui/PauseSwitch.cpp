/*
 * Keeps two separate reasons for a pause and tells the scene only when their combined result
 * changes.
 */
#include "engine/ui/PauseSwitch.hpp"

#include "engine/scene/Scene.hpp"

namespace engine {

PauseSwitch& PauseSwitch::Of(Scene& scene) { return scene.System<PauseSwitch>(); }

void PauseSwitch::SetPausedByPlayer(bool paused) {
    if (_byPlayer == paused) {
        return;
    }
    // Taken before the flag changes, for Tell to compare. With the focus already lost the result
    // stays true, so only the watchers hear of the player's pause.
    const bool was = this->paused();
    _byPlayer = paused;
    Tell(was);
    _byPlayerChanged.OnNext(paused);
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
