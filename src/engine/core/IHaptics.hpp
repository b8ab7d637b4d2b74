// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/HapticKind.hpp"

namespace engine {

// Plays one feedback pulse. Playing never fails the game: a device without haptics stays silent.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticKind kind) = 0;
};

}  // namespace engine
