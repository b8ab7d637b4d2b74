// SPDX-License-Identifier: MIT
// No two shipped levels are the same picture: every pair is compared by where its gates and
// obstacles stand on the ground, a level and its mirror image in x counting as one picture and the
// numbers on the gates not counting at all.

#include "engine/core/Json.hpp"
#include "support/ShippedLevels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

using engine::JsonDocument;

// Closer than this on average, two levels look alike to a player.
constexpr float kAlikeWithin = 1.0f;

struct Placed {
    std::string kind;  // a gate's operation or an obstacle's type
    float x = 0.0f;
    float z = 0.0f;
};

std::vector<Placed> PlacedObjects(const JsonDocument& level) {
    std::vector<Placed> placed;
    const auto add = [&](const char* list, const char* prefix) {
        if (!level.contains(list)) {
            return;
        }
        for (const JsonDocument& object : level.at(list)) {
            const JsonDocument& position = object.at("position");
            placed.push_back(
                {prefix + object.at("type").dump(), position.at(0).get<float>(), position.at(2).get<float>()});
        }
    };
    add("countChangers", "gate ");
    add("obstacles", "obstacle ");
    return placed;
}

// The mean distance from each object to the nearest of its kind in the other level, both ways; an
// object with none of its kind there is infinitely far.
float MatchedDistance(const std::vector<Placed>& a, const std::vector<Placed>& b) {
    if (a.empty() && b.empty()) {
        return 0.0f;
    }
    const auto nearest = [](const Placed& object, const std::vector<Placed>& others) {
        float best = std::numeric_limits<float>::infinity();
        for (const Placed& other : others) {
            if (other.kind == object.kind) {
                best = std::min(best, std::hypot(other.x - object.x, other.z - object.z));
            }
        }
        return best;
    };
    float total = 0.0f;
    for (const Placed& object : a) {
        total += nearest(object, b);
    }
    for (const Placed& object : b) {
        total += nearest(object, a);
    }
    return total / static_cast<float>(a.size() + b.size());
}

std::vector<Placed> Mirrored(std::vector<Placed> objects) {
    for (Placed& object : objects) {
        object.x = -object.x;
    }
    return objects;
}

// How far apart two levels look: as they stand, or with one mirrored, whichever is closer.
float LevelDistance(const JsonDocument& a, const JsonDocument& b) {
    const std::vector<Placed> first = PlacedObjects(a);
    const std::vector<Placed> second = PlacedObjects(b);
    return std::min(MatchedDistance(first, second), MatchedDistance(first, Mirrored(second)));
}

JsonDocument LevelOf(const char* gates, const char* obstacles) {
    return JsonDocument{{"countChangers", JsonDocument::parse(gates)}, {"obstacles", JsonDocument::parse(obstacles)}};
}

TEST(ShippedLevelVariety, TheLikenessMeasureSeesThroughMirrorsAndNumbers) {
    const JsonDocument level = LevelOf(
        R"([{"position": [-6, 0, 20], "type": "plus", "value": 3}, {"position": [6, 0, 30], "type": "multiply", "value": 2}])",
        R"([{"position": [0, 0, 25], "type": "cone"}])");
    struct Case {
        const char* what;
        JsonDocument other;
        bool alike;
    };
    const Case cases[] = {
        {"the same level", level, true},
        {"its mirror image",
         LevelOf(
             R"([{"position": [6, 0, 20], "type": "plus", "value": 3}, {"position": [-6, 0, 30], "type": "multiply", "value": 2}])",
             R"([{"position": [0, 0, 25], "type": "cone"}])"),
         true},
        {"other numbers on the same gates",
         LevelOf(
             R"([{"position": [-6, 0, 20], "type": "plus", "value": 5}, {"position": [6, 0, 30], "type": "multiply", "value": 3}])",
             R"([{"position": [0, 0, 25], "type": "cone"}])"),
         true},
        {"every object nudged half a unit",
         LevelOf(
             R"([{"position": [-5.5, 0, 20], "type": "plus", "value": 3}, {"position": [6, 0, 30.5], "type": "multiply", "value": 2}])",
             R"([{"position": [0.5, 0, 25], "type": "cone"}])"),
         true},
        {"the gates moved three units",
         LevelOf(
             R"([{"position": [-6, 0, 23], "type": "plus", "value": 3}, {"position": [6, 0, 33], "type": "multiply", "value": 2}])",
             R"([{"position": [0, 0, 25], "type": "cone"}])"),
         false},
        {"the gates swapped",
         LevelOf(
             R"([{"position": [6, 0, 30], "type": "plus", "value": 3}, {"position": [-6, 0, 20], "type": "multiply", "value": 2}])",
             R"([{"position": [0, 0, 25], "type": "cone"}])"),
         false},
        {"a cone fewer",
         LevelOf(
             R"([{"position": [-6, 0, 20], "type": "plus", "value": 3}, {"position": [6, 0, 30], "type": "multiply", "value": 2}])",
             "[]"),
         false},
        {"a pallet for the cone",
         LevelOf(
             R"([{"position": [-6, 0, 20], "type": "plus", "value": 3}, {"position": [6, 0, 30], "type": "multiply", "value": 2}])",
             R"([{"position": [0, 0, 25], "type": "poddon"}])"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LevelDistance(level, c.other) < kAlikeWithin, c.alike) << LevelDistance(level, c.other);
    }
}

TEST(ShippedLevelVariety, NoTwoShippedLevelsAreTheSamePicture) {
    const std::filesystem::path content = CONVOY_SOURCE_CONTENT_DIR;
    const std::vector<ShippedLevel> shipped = ShippedLevels();
    std::vector<JsonDocument> levels;
    for (const ShippedLevel& level : shipped) {
        levels.push_back(engine::Json::Parse(engine::Json::ReadFile(content / level.file)));
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        for (std::size_t j = i + 1; j < levels.size(); ++j) {
            const float distance = LevelDistance(levels[i], levels[j]);
            EXPECT_GE(distance, kAlikeWithin)
                << shipped[i].file << " and " << shipped[j].file << " place their gates and obstacles alike ("
                << distance << " units apart on average)";
        }
    }
}

}  // namespace
}  // namespace Pellworth::test
