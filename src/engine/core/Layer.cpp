// SPDX-License-Identifier: MIT
#include "engine/core/Layer.hpp"

#include <array>
#include <utility>

namespace engine {

namespace {
// Pairs layers with their names in one table that both lookups scan, so the two directions agree.
// Names match exactly, case included.
constexpr std::array<std::pair<Layer, std::string_view>, 4> kLayerNames{{
    {Layer::Default, "Default"},
    {Layer::Ground, "Ground"},
    {Layer::Obstacle, "Obstacle"},
    {Layer::IgnoreRaycast, "IgnoreRaycast"},
}};
}

std::optional<Layer> LayerFromName(std::string_view name) {
    for (const auto& [layer, layerName] : kLayerNames) {
        if (layerName == name) {
            return layer;
        }
    }
    return std::nullopt;
}

std::string_view LayerName(Layer layer) {
    for (const auto& [candidate, layerName] : kLayerNames) {
        if (candidate == layer) {
            return layerName;
        }
    }
    // A layer without a row reads as "Default", whereas an unknown name gives nullopt above.
    return "Default";
}

}  // namespace engine
