// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/scene/Transform.hpp"

#include <vector>

namespace Pellworth {

// The convoy in driving order: the leader first, then the followers. Changed in place; readers
// look at the current list when they need it.
using CarList = std::vector<engine::Ref<engine::Transform>>;

}  // namespace Pellworth
