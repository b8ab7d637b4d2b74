// SPDX-License-Identifier: MIT
#pragma once

#include "analytics/AdType.hpp"
#include "engine/core/AnalyticsParameters.hpp"
#include "engine/rx/IReadOnlyReactiveProperty.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/IReadOnlyReactiveEvent.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"

#include <memory>
#include <string>

namespace Tamber::Analytics {

// Listens to every signal the game reports to analytics and hands each to its operation; the
// concrete presenter decides what an event looks like and where it goes.
class AnalyticsControllerPmBase : public Framework::BaseDisposable {
public:
    using AdEvent = Reactive::IReadOnlyReactiveEvent<AdType, std::string, bool>;

    struct Ctx {
        std::shared_ptr<Reactive::IReadOnlyReactiveTrigger> onLevelStart;
        std::shared_ptr<Reactive::IReadOnlyReactiveTrigger> onLevelComplete;
        std::shared_ptr<Reactive::IReadOnlyReactiveTrigger> onLevelFailed;
        std::shared_ptr<Reactive::IReadOnlyReactiveEvent<std::string, engine::AnalyticsParameters>> onCustomEventRaised;
        std::shared_ptr<AdEvent> onAdAvailableCheck;
        std::shared_ptr<AdEvent> onAdStartAttempt;
        std::shared_ptr<AdEvent> onAdWatch;
        std::shared_ptr<Reactive::IReadOnlyReactiveEvent<int>> onRatingSet;
        std::shared_ptr<Reactive::IReadOnlyReactiveTrigger> onRatingCancel;
        std::shared_ptr<engine::IReadOnlyReactiveProperty<int>> levelIndex;
    };

protected:
    // Subscribes every present source. Nothing is notified while the concrete presenter is
    // still being built, so its operations are only ever called on a finished object.
    explicit AnalyticsControllerPmBase(const Ctx& context);

    virtual void OnLevelStart() = 0;
    virtual void OnLevelComplete() = 0;
    virtual void OnLevelFailed() = 0;
    virtual void OnCustomEventRaised(const std::string& message, const engine::AnalyticsParameters& parameters) = 0;
    virtual void OnAdAvailableCheck(const AdInfo& info) = 0;
    virtual void OnAdTryToStart(const AdInfo& info) = 0;
    virtual void OnAdWatch(const AdInfo& info) = 0;
    virtual void OnRatingSet(int rating) = 0;
    virtual void OnRatingCancel() = 0;

    Ctx _ctx;

private:
    void SubscribeAd(const std::shared_ptr<AdEvent>& source, void (AnalyticsControllerPmBase::*handler)(const AdInfo&));
};

}  // namespace Tamber::Analytics
