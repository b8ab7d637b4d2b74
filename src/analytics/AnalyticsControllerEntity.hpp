// SPDX-License-Identifier: MIT
#pragma once

#include "analytics/AnalyticsControllerPmBase.hpp"
#include "framework/BaseDisposable.hpp"

#include <memory>

namespace Tamber::Analytics {

// The analytics controller: owns the presenter that reports the game's signals.
class AnalyticsControllerEntity final : public Framework::BaseDisposable {
public:
    using AdEvent = AnalyticsControllerPmBase::AdEvent;

    // The signals come in as shared pointers, so copying a Ctx shares the same signal objects and
    // doesn't duplicate them. A member left unset is an empty pointer and is handed on to the
    // presenter as it is.
    struct Ctx {
        std::shared_ptr<Reactive::IReadOnlyReactiveTrigger> onLevelStart;
        std::shared_ptr<Reactive::IReadOnlyReactiveTrigger> onLevelComplete;
        std::shared_ptr<Reactive::IReadOnlyReactiveTrigger> onLevelFailed;
        std::shared_ptr<engine::IReadOnlyReactiveProperty<int>> levelIndex;
        std::shared_ptr<AdEvent> onAdAvailableCheck;
        std::shared_ptr<AdEvent> onAdStartAttempt;
        std::shared_ptr<AdEvent> onAdWatch;
        std::shared_ptr<Reactive::IReadOnlyReactiveEvent<int>> onRatingSet;
        std::shared_ptr<Reactive::IReadOnlyReactiveTrigger> onRatingCancel;
        std::shared_ptr<Reactive::IReadOnlyReactiveEvent<std::string, engine::AnalyticsParameters>> onCustomEventRaised;
    };

    // Creates the presenter before it returns, so the context must be filled in beforehand;
    // pointers the caller swaps in its own Ctx later have no effect here.
    explicit AnalyticsControllerEntity(const Ctx& context);

private:
    void CreatePMs();

    // Keeps a share in every signal for this object's whole life.
    Ctx _ctx;
};

}  // namespace Tamber::Analytics
