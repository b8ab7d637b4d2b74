// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace engine {

// The social network SDK, as far as the game uses it: initialise, report app activations.
class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    // `onInitComplete` runs later, once initialisation has ended (successfully or not);
    // `onHideUnity` runs when the SDK hides or shows the game (true: the game is hidden).
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace engine
