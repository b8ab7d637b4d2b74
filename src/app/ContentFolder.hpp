// SPDX-License-Identifier: MIT
#pragma once

#include "app/GameContent.hpp"

#include <filesystem>

namespace engine {
class Scene;
}

namespace Pellworth {

// Reads and checks the content folder before the game starts: templates, catalogue, levels and
// scenes. Anything missing or wrong raises engine::ContentError with the file, the field and what
// was expected. The catalogue and the templates are registered as the scene's named assets.
class ContentFolder {
public:
    // Level objects must stand on the ground, which covers this field.
    static constexpr float kFieldMinX = -15.0f;
    static constexpr float kFieldMaxX = 15.0f;
    static constexpr float kFieldMinZ = -10.0f;
    static constexpr float kFieldMaxZ = 60.0f;
    // The game stands gates, obstacles and home on the ground, but the finish and the coins keep
    // their own height; one far above or below the road is out of every view and every reach.
    static constexpr float kFieldMinY = -10.0f;
    static constexpr float kFieldMaxY = 10.0f;
    // A rotation is a unit quaternion [x, y, z, w]; one rounded when written by hand is set right,
    // one further off than this is a mistake.
    static constexpr float kRotationLengthTolerance = 1e-3f;
    // A gate's number: a few hundred already makes a convoy that fills the road.
    static constexpr int kMaxGateValue = 1000;
    // Every car is a body in the physics world and a model drawn every frame.
    static constexpr int kMaxSpawnedCarsLimit = 5000;
    // Trimming the level list removes four levels and must leave some to play.
    static constexpr std::size_t kMinimumLevelCount = 7;
    // Each gate, obstacle and coin is a body of its own in the physics world and a model drawn every
    // frame; a few dozen fill the road, and thousands would stall every frame.
    static constexpr std::size_t kMaxLevelObjects = 256;
    // A moving obstacle's round trip, in seconds: slow enough to read, quick enough to wait for.
    static constexpr double kMinMovePeriod = 1.0;
    static constexpr double kMaxMovePeriod = 30.0;
    // The longest a hint's finger holds before it lifts: ten seconds of frames.
    static constexpr int kMaxHintHoldFrames = 600;
    static constexpr std::size_t kMaxIdeaLength = 200;
    static constexpr std::size_t kMaxLessonLength = 60;

    static GameContent Load(const std::filesystem::path& folder, engine::Scene& scene);
};

}  // namespace Pellworth
