// SPDX-License-Identifier: MIT
#include "analytics/AnalyticsControllerPmAppmetrica.hpp"

#include "engine/core/Math.hpp"
#include "engine/scene/Services.hpp"

namespace Tamber::Analytics {

namespace {

// Turns level, ad, rating and custom signals into named analytics events. The base class calls the
// On... overrides; these pick an event name and pass on to one of the three Send... methods, which
// report through _sdk and then flush its buffer. The level, ad and rating paths share the member
// appMetricaReportData and clear it before filling it, or values of the previous event would
// travel along. A level type outside the enum's three values is reported as "level_start".
const char* EventName(AnalyticsControllerPmAppmetrica::AnalyticsEventType type) {
    switch (type) {
        case AnalyticsControllerPmAppmetrica::AnalyticsEventType::START:
            return "level_start";
        case AnalyticsControllerPmAppmetrica::AnalyticsEventType::FAIL:
            return "level_fail";
        case AnalyticsControllerPmAppmetrica::AnalyticsEventType::COMPLETE:
            return "level_complete";
    }
    return "level_start";
}

}  // namespace

// The base constructor subscribes before _sdk is set. The service is looked up once, here, and
// kept for the controller's lifetime.
AnalyticsControllerPmAppmetrica::AnalyticsControllerPmAppmetrica(const Ctx& context)
    : AnalyticsControllerPmBase(context), _sdk(engine::Services::Current().eventAnalytics) {}

void AnalyticsControllerPmAppmetrica::OnLevelStart() { SendAnalyticsProgressEvent(AnalyticsEventType::START); }

void AnalyticsControllerPmAppmetrica::OnLevelComplete() { SendAnalyticsProgressEvent(AnalyticsEventType::COMPLETE); }

void AnalyticsControllerPmAppmetrica::OnLevelFailed() { SendAnalyticsProgressEvent(AnalyticsEventType::FAIL); }

void AnalyticsControllerPmAppmetrica::OnCustomEventRaised(const std::string& message,
                                                          const engine::AnalyticsParameters& parameters) {
    SendCustomEvent(message, parameters);
}

void AnalyticsControllerPmAppmetrica::OnAdAvailableCheck(const AdInfo& info) {
    SendAdInfoEvent("video_ads_available", info);
}

void AnalyticsControllerPmAppmetrica::OnAdTryToStart(const AdInfo& info) { SendAdInfoEvent("video_ads_started", info); }

void AnalyticsControllerPmAppmetrica::OnAdWatch(const AdInfo& info) { SendAdInfoEvent("video_ads_watch", info); }

void AnalyticsControllerPmAppmetrica::OnRatingSet(int rating) {
    // SendCustomEvent reports the map it is given and does not clear it, so the old entries have
    // to go here.
    appMetricaReportData.clear();
    appMetricaReportData["stars"] = rating;
    SendCustomEvent("rating set", appMetricaReportData);
}

void AnalyticsControllerPmAppmetrica::OnRatingCancel() {
    appMetricaReportData.clear();
    // A cancelled rating shares the event name of a given one; -1 stars tells them apart.
    appMetricaReportData["stars"] = -1;
    SendCustomEvent("rating set", appMetricaReportData);
}

void AnalyticsControllerPmAppmetrica::SendAnalyticsProgressEvent(AnalyticsEventType eventType) {
    appMetricaReportData.clear();
    // The index counts from 0 and the report from 1: index 0 is sent as level 1. At the largest
    // int the sum stays there instead of overflowing.
    appMetricaReportData["level"] = engine::SaturatingAdd(_ctx.levelIndex->Value(), 1);
    _sdk->ReportEvent(EventName(eventType), appMetricaReportData);
    _sdk->SendEventsBuffer();
}

void AnalyticsControllerPmAppmetrica::SendAdInfoEvent(const std::string& eventName, const AdInfo& adInfo) {
    appMetricaReportData.clear();
    appMetricaReportData["ad_type"] = std::string(AdTypeName(adInfo.type));
    appMetricaReportData["placement"] = adInfo.placement;
    appMetricaReportData["result"] = std::string(adInfo.result ? "success" : "failed");
    // The network state is read when the event is sent.
    appMetricaReportData["connection"] =
        engine::Services::Current().internetReachability != engine::NetworkReachability::NotReachable;
    _sdk->ReportEvent(eventName, appMetricaReportData);
    _sdk->SendEventsBuffer();
}

void AnalyticsControllerPmAppmetrica::SendCustomEvent(const std::string& message,
                                                      const engine::AnalyticsParameters& parameters) {
    _sdk->ReportEvent(message, parameters);
    _sdk->SendEventsBuffer();
}

}  // namespace Tamber::Analytics
