// SPDX-License-Identifier: MIT
#pragma once

namespace Pellworth {

// Counts how often in a row the player has lost the same level, so that a player who is stuck is
// offered to be shown the way. A win or another level starts the count again; it is kept for the
// run only.
class LossStreak final {
public:
    // Losses in a row after which the level offers "SHOW ME".
    static constexpr int kLossesBeforeHelp = 3;

    // A level is shown, for the first time or again.
    void LevelShown(int levelIndex);
    void Lost();
    void Won();

    int losses() const noexcept { return _losses; }
    bool offersHelp() const noexcept { return _losses >= kLossesBeforeHelp; }

private:
    bool _seen = false;
    int _levelIndex = 0;
    int _losses = 0;
};

}  // namespace Pellworth
