// SPDX-License-Identifier: MIT
#include "engine/ui/SoundSwitch.hpp"

#include "engine/scene/Scene.hpp"

namespace engine {

// Stores the scene's mute flag, then passes a real change to the single listener first and to the
// mutedChanged subscribers after it.
SoundSwitch& SoundSwitch::Of(Scene& scene) { return scene.System<SoundSwitch>(); }

void SoundSwitch::SetMuted(bool muted) {
    if (_muted == muted) {
        return;
    }
    _muted = muted;
    if (_listener) {
        _listener(muted);
    }
    _changed.OnNext(muted);
}

}  // namespace engine
