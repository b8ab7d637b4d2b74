// SPDX-License-Identifier: MIT
#pragma once

#include "engine/scene/SceneAsset.hpp"
#include "model/PrefabsInfo.hpp"
#include "model/Strings.hpp"

#include <memory>
#include <vector>

namespace Pellworth {

// Everything read from the content folder: the catalogue and the scenes in build order (the main
// scene first, then the level scenes that levels name by build index).
struct GameContent {
    std::shared_ptr<const PrefabsInfo> prefabs;
    std::vector<std::shared_ptr<const engine::SceneAsset>> scenes;
    std::shared_ptr<const Strings> strings;
};

}  // namespace Pellworth
