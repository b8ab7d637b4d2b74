// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/Observable.hpp"
#include "engine/rx/Subject.hpp"

#include <functional>

namespace engine {

class Scene;

// The scene's sound on/off switch, shared by the on-screen toggle and the keyboard. It keeps only
// the flag; whoever owns a real sound (the window) listens and mutes it, so a run without sound
// still has a working toggle.
class SoundSwitch final {
public:
    explicit SoundSwitch(Scene& /*scene*/) {}
    SoundSwitch(const SoundSwitch&) = delete;
    SoundSwitch& operator=(const SoundSwitch&) = delete;

    static SoundSwitch& Of(Scene& scene);

    bool muted() const noexcept { return _muted; }
    // Tells the listener and the watchers only when the flag really changes.
    void SetMuted(bool muted);
    void Toggle() { SetMuted(!_muted); }

    // The one owner of the real sound; none to let go of it.
    void SetListener(std::function<void(bool muted)> listener) { _listener = std::move(listener); }
    // Every new flag, for the toggle's icon.
    Observable<bool> mutedChanged() const { return _changed.AsObservable(); }

private:
    bool _muted = false;
    std::function<void(bool)> _listener;
    Subject<bool> _changed;
};

}  // namespace engine
