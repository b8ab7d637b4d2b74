// SPDX-License-Identifier: MIT
#include "ui/LossStreak.hpp"

namespace Pellworth {

void LossStreak::LevelShown(int levelIndex) {
    if (!_seen || levelIndex != _levelIndex) {
        _losses = 0;
    }
    _seen = true;
    _levelIndex = levelIndex;
}

void LossStreak::Lost() {
    // Past the help there is nothing more to count, and a count that stops cannot run over.
    if (_losses < kLossesBeforeHelp) {
        ++_losses;
    }
}

void LossStreak::Won() { _losses = 0; }

}  // namespace Pellworth
