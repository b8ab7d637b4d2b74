// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/ISocialSdk.hpp"
#include "engine/time/Task.hpp"

namespace engine {

// A stand-in that behaves like the real SDK towards the game: initialisation completes on the
// next frame, and every request is logged.
class LocalSocialSdk final : public ISocialSdk {
public:
    // `failInit` makes initialisation end unsuccessfully, as it does without a network.
    explicit LocalSocialSdk(bool failInit = false) : _failInit(failInit) {}

    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
    void ActivateApp() override;

    int activationCount() const noexcept { return _activations; }

private:
    Task CompleteInit(std::function<void()> onInitComplete);

    Task _pendingInit;
    std::function<void(bool)> _onHideUnity;
    bool _failInit;
    bool _initialized = false;
    int _activations = 0;
};

}  // namespace engine
