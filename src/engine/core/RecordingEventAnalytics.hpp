// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IEventAnalytics.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Event analytics for headless scenes and tests: keeps every reported event and how many events
// each send delivered.
class RecordingEventAnalytics final : public IEventAnalytics {
public:
    struct Event {
        std::string name;
        AnalyticsParameters parameters;
        bool sent = false;
    };

    void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) override;
    void SendEventsBuffer() override;

    const std::vector<Event>& events() const noexcept { return _events; }
    int sendCount() const noexcept { return _sendCount; }
    void Clear() {
        _events.clear();
        _sendCount = 0;
    }

private:
    std::vector<Event> _events;
    int _sendCount = 0;
};

}  // namespace engine
