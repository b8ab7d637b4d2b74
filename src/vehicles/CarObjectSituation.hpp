// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Transform.hpp"

namespace Sketchway {

// A saved pose of a car, so a cleared route can put the car back where it stood.
class CarObjectSituation final {
public:
    CarObjectSituation() = default;
    // Copies the transform's world position and rotation; zero values when there is none.
    explicit CarObjectSituation(const engine::Ref<engine::Transform>& obj);

    // Writes the saved pose back; nothing when there is no transform.
    void setValueFor(const engine::Ref<engine::Transform>& obj) const;

    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Sketchway
