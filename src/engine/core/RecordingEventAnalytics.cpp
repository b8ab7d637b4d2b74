// SPDX-License-Identifier: MIT
#include "engine/core/RecordingEventAnalytics.hpp"

namespace engine {

// Appends each event as unsent; a send raises the count even with no events, then marks those held
// as sent without removing them.
void RecordingEventAnalytics::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    _events.push_back(Event{std::string(name), parameters, false});
}

void RecordingEventAnalytics::SendEventsBuffer() {
    ++_sendCount;
    for (Event& event : _events) {
        event.sent = true;
    }
}

}  // namespace engine
