// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

namespace engine {

// How a surface takes the light: its colour (with alpha) and a glow that needs no light.
struct Material {
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector3 emissive{0.0f, 0.0f, 0.0f};

    bool operator==(const Material&) const = default;
};

}  // namespace engine
