// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

#include <string>
#include <utility>

namespace Pellworth {

// A request to show a floating text at a world position.
struct CnavasTextObject {
    CnavasTextObject() = default;
    CnavasTextObject(engine::Vector3 _position, std::string _str) : position(_position), str(std::move(_str)) {}

    engine::Vector3 position{0.0f};
    std::string str;
};

}  // namespace Pellworth
