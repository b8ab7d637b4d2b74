// SPDX-License-Identifier: MIT
#include "engine/time/LocalSocialSdk.hpp"

#include "engine/core/Log.hpp"
#include "engine/time/Awaitables.hpp"

namespace engine {

// Simulates SDK start-up: Init starts a coroutine that waits for the next frame, records the
// outcome and reports back, while _pendingInit holds its task.
void LocalSocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    Log::Info("Social SDK: initialising");
    _onHideUnity = std::move(onHideUnity);
    _pendingInit = CompleteInit(std::move(onInitComplete));
}

Task LocalSocialSdk::CompleteInit(std::function<void()> onInitComplete) {
    co_await NextFrame();
    // Set before the callback, so IsInitialized already gives the outcome inside it.
    _initialized = !_failInit;
    if (onInitComplete) {
        onInitComplete();
    }
}

void LocalSocialSdk::ActivateApp() {
    ++_activations;
    Log::Info("Social SDK: app activation reported");
}

}  // namespace engine
