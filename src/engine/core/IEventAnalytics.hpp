// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/AnalyticsParameters.hpp"

#include <string_view>

namespace engine {

// The event-analytics service: named events with parameters, kept in a buffer until it is sent.
// Reporting never fails the game: events that cannot be delivered are lost.
class IEventAnalytics {
public:
    virtual ~IEventAnalytics() = default;
    virtual void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
    virtual void SendEventsBuffer() = 0;
};

}  // namespace engine
