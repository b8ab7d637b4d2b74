// SPDX-License-Identifier: MIT
#include "engine/core/RecordingHaptics.hpp"

namespace engine {

// Stores the pulse before calling the listener, so played() already includes it.
void RecordingHaptics::Play(HapticKind kind) {
    _played.push_back(kind);
    if (_listener) {
        _listener(kind);
    }
}

}  // namespace engine
