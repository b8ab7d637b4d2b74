// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "model/ChangeType.hpp"
#include "model/ObstacleType.hpp"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Pellworth {

// A count gate of a level: where it stands, how it is turned, what it does and by how much.
struct CountChangerObj {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation = engine::IdentityRotation();
    ChangeType type = ChangeType::plus;
    int value = 0;
};

// An obstacle that goes to and fro: from its own position to `to` and back once every `period`
// seconds of level time, easing at both ends, so the moment to pass it can be read and timed.
struct ObstacleMove {
    engine::Vector3 to{0.0f};
    float period = 0.0f;
};

struct ObstacleObj {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation = engine::IdentityRotation();
    ObstacleType type = ObstacleType::barierBeton;
    std::optional<ObstacleMove> move;

    // Where the obstacle stands `seconds` after its level was built; a still one never moves.
    engine::Vector3 PositionAt(float seconds) const {
        if (!move || move->period <= 0.0f) {
            return position;
        }
        const float phase = std::fmod(seconds, move->period) / move->period;
        const float towards = 0.5f - 0.5f * std::cos(phase * 2.0f * 3.14159265358979f);
        return position + (move->to - position) * towards;
    }
};

struct CoinObject {
    engine::Vector3 position{0.0f};
};

// Kept for completeness of the content model; levels hold the home position directly.
struct HomeObject {
    engine::Vector3 position{0.0f};
};

// One level as authored: the records are shared with every Level built from it and never changed.
struct LevelContainer {
    int startCarCount = 0;
    int needCarCount = 0;
    int sceneNum = 0;
    engine::Vector3 homePosition{0.0f};
    engine::Vector3 finishPosition{0.0f};
    std::vector<std::shared_ptr<const CountChangerObj>> countChangers;
    std::vector<std::shared_ptr<const ObstacleObj>> obstacles;
    std::vector<std::shared_ptr<const CoinObject>> coinObjects;
    // Ground points (x, z) of a route that wins, as a stroke from the leader draws them; may be empty.
    std::vector<engine::Vector2> hintRoute;
    // Frames the hint's finger holds still at the route's end before it lifts, so that the convoy
    // sets off when a moving obstacle lets it through; 0 lifts at once.
    int hintHold = 0;
    // A winning route that takes every coin, as the solver found it (and its hold), for the
    // shipped-levels test; empty where the level has no coin or no route takes them all.
    std::vector<engine::Vector2> coinRoute;
    int coinHold = 0;
    // What the level teaches, in a few words, for the level table.
    std::string idea;
    // The one-line lesson shown at the level's start, for the first level of an idea; may be empty.
    std::string lesson;

    std::string file;  // where it was read from, for messages
};

}  // namespace Pellworth
