// SPDX-License-Identifier: MIT
#pragma once

#include "analytics/AnalyticsControllerPmBase.hpp"
#include "engine/core/IEventAnalytics.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace Tamber::Analytics {

// Reports the game's signals to the event-analytics service as named events: the level events
// with the 1-based level number, the ad, rating and custom events with their parameters. Every
// event is sent at once.
class AnalyticsControllerPmAppmetrica final : public AnalyticsControllerPmBase {
public:
    enum class AnalyticsEventType : std::int32_t { START = 0, FAIL = 1, COMPLETE = 2 };

    explicit AnalyticsControllerPmAppmetrica(const Ctx& context);

protected:
    void OnLevelStart() override;
    void OnLevelComplete() override;
    void OnLevelFailed() override;
    void OnCustomEventRaised(const std::string& message, const engine::AnalyticsParameters& parameters) override;
    void OnAdAvailableCheck(const AdInfo& info) override;
    void OnAdTryToStart(const AdInfo& info) override;
    void OnAdWatch(const AdInfo& info) override;
    void OnRatingSet(int rating) override;
    void OnRatingCancel() override;

private:
    void SendAnalyticsProgressEvent(AnalyticsEventType eventType);
    void SendAdInfoEvent(const std::string& eventName, const AdInfo& adInfo);
    void SendCustomEvent(const std::string& message, const engine::AnalyticsParameters& parameters);

    engine::AnalyticsParameters appMetricaReportData;
    std::shared_ptr<engine::IEventAnalytics> _sdk;
};

}  // namespace Tamber::Analytics
