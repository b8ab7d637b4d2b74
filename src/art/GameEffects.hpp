// SPDX-License-Identifier: MIT
#pragma once

namespace Pellworth {

// The game's particle effects: "fire" flickers up off a wrecked car, "confetti" bursts and
// flutters down at a won finish, "sparkle" twinkles outward off a coin or a gate, "burst" throws
// sparks and smoke off a crash.
class GameEffects final {
public:
    // Makes every effect nameable in templates.
    static void Register();
};

}  // namespace Pellworth
