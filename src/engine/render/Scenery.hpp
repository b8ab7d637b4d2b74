// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/scene/Component.hpp"

#include <cstdint>

namespace engine {

class SettingsReader;

// Scatters a few low-poly trees, rocks and bushes on the grass either side of the road, from a
// seed, so that a level always looks the same and no two levels look alike. Every prop of a kind
// shares one mesh and one material, so the scenery costs the same few draws however many props.
class Scenery final : public Component {
public:
    // "seed", "trees", "rocks", "bushes" (how many of each), "clearance" (props stay at least this
    // far from the road's middle, sideways), "reach" (and at most this much farther out), "from"
    // and "to" (the stretch along z), "height" (where the grass is), "treeColor", "rockColor",
    // "bushColor".
    void Deserialize(SettingsReader& settings) override;

    // How many props stand; the same settings always give the same props in the same places.
    int propCount() const noexcept { return _placed; }

protected:
    void Awake() override;

private:
    std::uint32_t seed = 1;
    int trees = 10;
    int rocks = 6;
    int bushes = 8;
    float clearance = 17.0f;
    float reach = 14.0f;
    float from = -12.0f;
    float to = 62.0f;
    float height = -0.45f;
    Vector4 treeColor{0.3f, 0.56f, 0.3f, 1.0f};
    Vector4 rockColor{0.62f, 0.62f, 0.6f, 1.0f};
    Vector4 bushColor{0.4f, 0.7f, 0.34f, 1.0f};
    int _placed = 0;
};

}  // namespace engine
