// SPDX-License-Identifier: MIT
#pragma once

#include "engine/render/Mesh.hpp"

namespace Pellworth {

// The props the scenery scatters beside the road ("tree", "rock", "bush").
class SceneryMeshes final {
public:
    // Makes every prop nameable by the scenery and in templates.
    static void Register();

    // A fir of two cones on a trunk, modelled at 2.2 x 4 x 2.2.
    static engine::Mesh Tree();
    // A low faceted rock, modelled at 1.4 x 0.8 x 1.1.
    static engine::Mesh Rock();
    // A bush of three low domes, modelled at 1.8 x 0.9 x 1.2.
    static engine::Mesh Bush();
};

}  // namespace Pellworth
