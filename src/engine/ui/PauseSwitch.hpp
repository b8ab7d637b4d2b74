#pragma once

#include "engine/rx/Observable.hpp"
#include "engine/rx/Subject.hpp"

namespace engine {

class Scene;

// The scene's pause, shared by the on-screen button, the P key, a script and the window's focus.
// The game is paused while the player paused it or the window is in the background; the scene
// hears OnApplicationPause once as the pause begins and once as it ends, however many reasons
// overlap. The focus coming back ends only the pause the focus loss made: a pause the player
// asked for lasts until the player goes on.
class PauseSwitch final {
public:
    explicit PauseSwitch(Scene& scene) : _scene(scene) {}
    PauseSwitch(const PauseSwitch&) = delete;
    PauseSwitch& operator=(const PauseSwitch&) = delete;

    static PauseSwitch& Of(Scene& scene);

    bool paused() const noexcept { return _byPlayer || _focusLost; }
    // The player's own pause, the one the "PAUSED" overlay shows.
    bool pausedByPlayer() const noexcept { return _byPlayer; }

    void SetPausedByPlayer(bool paused);
    void TogglePausedByPlayer() { SetPausedByPlayer(!_byPlayer); }
    void SetFocusLost(bool lost);

    // Every change of the player's pause, for the overlay and the button's feedback.
    Observable<bool> pausedByPlayerChanged() const { return _byPlayerChanged.AsObservable(); }

private:
    void Tell(bool wasPaused);

    Scene& _scene;
    bool _byPlayer = false;
    bool _focusLost = false;
    Subject<bool> _byPlayerChanged;
};

}  // namespace engine
