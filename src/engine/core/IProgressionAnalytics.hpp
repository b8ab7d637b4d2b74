// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete", "fail".
std::string_view ProgressionStatusName(ProgressionStatus status);

// The progression-analytics service: the player starting, completing or failing a named stage.
// Reporting never fails the game: events that cannot be delivered are lost.
class IProgressionAnalytics {
public:
    virtual ~IProgressionAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
};

}  // namespace engine
