// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

namespace Pellworth {

// The faint line on the road along a moving obstacle's path, with a short mark across each end,
// so that where and how far it goes can be read before the stroke. It lies still on the road
// while the obstacle goes to and fro over it.
class ObstaclePath final {
public:
    // A little above the road and its markings, so that neither hides it.
    static constexpr float kHeight = -0.37f;
    static constexpr float kWidth = 0.4f;
    static constexpr float kMarkLength = 1.4f;
    static constexpr float kMarkWidth = 0.4f;
    // The hazard stripes' yellow, see-through so that the road shows under it.
    static constexpr engine::Vector4 kColor{1.0f, 0.784f, 0.239f, 0.45f};

    // Lays the line from one end to the other (only x and z count) as an object of its own.
    static engine::GameObject& Lay(engine::Scene& scene, engine::Vector3 from, engine::Vector3 to);
    // The line's shape in world space: a strip and the two end marks, flat and facing up.
    static engine::Mesh Shape(engine::Vector3 from, engine::Vector3 to);
};

}  // namespace Pellworth
