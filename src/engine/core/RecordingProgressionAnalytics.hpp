// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IProgressionAnalytics.hpp"

#include <string>
#include <vector>

namespace engine {

// Progression analytics for headless scenes and tests: keeps every event and whether the service
// had been initialised when it came.
class RecordingProgressionAnalytics final : public IProgressionAnalytics {
public:
    struct Event {
        ProgressionStatus status;
        std::string progression;
        bool afterInitialize;
    };

    void Initialize() override { ++_initializeCount; }
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression) override {
        _events.push_back(Event{status, std::string(progression), _initializeCount > 0});
    }

    const std::vector<Event>& events() const noexcept { return _events; }
    int initializeCount() const noexcept { return _initializeCount; }

private:
    std::vector<Event> _events;
    int _initializeCount = 0;
};

}  // namespace engine
