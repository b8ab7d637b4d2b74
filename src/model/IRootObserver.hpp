// SPDX-License-Identifier: MIT
#pragma once

#include "model/LevelContainer.hpp"

#include <memory>

namespace Pellworth {

class RootEntity;

// Watches the game from outside without taking part in it (the headless trace). The game runs the
// same with or without one.
class IRootObserver {
public:
    virtual ~IRootObserver() = default;

    // The shared values exist; nothing that changes them has been built yet.
    virtual void OnSharedValuesCreated(RootEntity& root) = 0;
    // A level has been loaded, built and set to START.
    virtual void OnLevelLoaded(int levelIndex, const LevelContainer& level) = 0;
    // The root is about to go, whole or half built: nothing of it may be touched after this.
    virtual void OnRootGone() = 0;
};

}  // namespace Pellworth
