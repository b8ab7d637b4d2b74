#pragma once

#include "app/ChangeType.hpp"
#include "app/ObstacleType.hpp"
#include "engine/core/Math.hpp"

#include <memory>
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

struct ObstacleObj {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation = engine::IdentityRotation();
    ObstacleType type = ObstacleType::barierBeton;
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
    // What the level teaches, in a few words, for the level table.
    std::string idea;

    std::string file;  // where it was read from, for messages
};

}  // namespace Pellworth
