// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Physics layers. Ray casts skip IgnoreRaycast; routes are refused where an Obstacle hides the ground.
enum class Layer : std::uint8_t { Default, Ground, Obstacle, IgnoreRaycast };

std::optional<Layer> LayerFromName(std::string_view name);
std::string_view LayerName(Layer layer);

}  // namespace engine
