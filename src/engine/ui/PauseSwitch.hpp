// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/input/Key.hpp"
#include "engine/rx/Observable.hpp"
#include "engine/rx/Subject.hpp"

#include <functional>
#include <memory>

namespace engine {

class Scene;

// The scene's pause, shared by the on-screen button, the P key, a script and the window's focus.
// The game is paused while the player paused it or the window is in the background; the scene
// hears OnApplicationPause once as the pause begins and once as it ends, however many reasons
// overlap. The focus coming back ends only the pause the focus loss made: a pause the player
// asked for lasts until the player goes on.
//
// While the player's pause lasts no frame runs, so no button hears a press. What the pause shows
// that answers presses itself (its quit button and the question after it) is a handler the game
// installs; whoever delivers the press (the window's loop, a script) asks it first, and only a
// press or key it leaves goes on.
class PauseSwitch final {
public:
    // Answers a press (a screen point in pixels, origin bottom left) or a key while the player's
    // pause lasts; each returns true when it took it, and the pause then stays.
    struct PausedInput {
        std::function<bool(Vector2 screenPoint)> press;
        std::function<bool(Key key)> key;
    };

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

    // One handler at a time; dropping the handle removes it.
    [[nodiscard]] Subscription SetPausedInput(PausedInput handler);
    // A press or key while the player's pause lasts: the handler's when it takes it, otherwise
    // the press goes on, as do P and Esc; any other key is dropped, since no frame would read it
    // until the game went on. Returns false (and does nothing) when the player has not paused.
    bool PressWhilePaused(Vector2 screenPoint);
    bool KeyWhilePaused(Key key);

    // Every change of the player's pause, for the overlay and the button's feedback.
    Observable<bool> pausedByPlayerChanged() const { return _byPlayerChanged.AsObservable(); }

private:
    void Tell(bool wasPaused);

    Scene& _scene;
    bool _byPlayer = false;
    bool _focusLost = false;
    Subject<bool> _byPlayerChanged;
    // Shared with the handle only weakly, so a handle kept past the scene touches nothing.
    std::shared_ptr<PausedInput> _pausedInput = std::make_shared<PausedInput>();
};

}  // namespace engine
