// SPDX-License-Identifier: MIT
#pragma once

#include "model/ChangeType.hpp"
#include "model/ObstacleType.hpp"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

namespace Pellworth {

// How a level went, for the result panel and the trace: the count trail the convoy drove, and,
// for a loss, why: the finish's count or the leader's crash.
struct LevelOutcome {
    enum class Reason {
        None,           // the level is still being played, or was won
        LeaderCrashed,  // the leader hit something on the track
        WrongCount,     // the convoy reached the finish with another number of cars than it wanted
    };

    // One step of the count trail: the start count, then every gate that changed the count, with
    // the count after it.
    struct TrailStep {
        std::optional<ChangeType> gate;  // none for the start count
        int value = 0;                   // the gate's own number
        int count = 0;                   // the count once through

        bool operator==(const TrailStep&) const = default;
    };

    Reason reason = Reason::None;
    int carsCame = 0;
    int carsWanted = 0;
    // The leader crashed, into an obstacle or a finish that refused the count; the loss waits
    // for the player to see the wreck.
    bool crashed = false;
    // What the leader hit, when it was an obstacle.
    std::optional<ObstacleType> hit;
    std::vector<TrailStep> trail;

    // A gate as it shows itself: "+3", "-2", "X2", "/2".
    static std::string GateLabel(ChangeType type, int value) {
        return fmt::format("{}{}", ChangeTypeSign(type), value);
    }
    static bool Adds(ChangeType type) { return type == ChangeType::plus || type == ChangeType::multiply; }

    bool operator==(const LevelOutcome&) const = default;
};

}  // namespace Pellworth
