// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Pellworth {

// The kinds of obstacle; the catalogue holds one template per kind, in value order.
enum class ObstacleType : std::int32_t {
    barierBeton = 0,
    poddon = 1,
    barierTraffic = 2,
    cone = 3,
    trashContainer = 4,
    woodPile = 5,
};

inline constexpr std::array<std::pair<std::string_view, ObstacleType>, 6> kObstacleTypeNames{{
    {"barierBeton", ObstacleType::barierBeton},
    {"poddon", ObstacleType::poddon},
    {"barierTraffic", ObstacleType::barierTraffic},
    {"cone", ObstacleType::cone},
    {"trashContainer", ObstacleType::trashContainer},
    {"woodPile", ObstacleType::woodPile},
}};

}  // namespace Pellworth
