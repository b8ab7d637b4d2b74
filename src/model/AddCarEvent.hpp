// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "framework/ReactiveEvent.hpp"

namespace Sketchway {
class CarObject;
}

namespace Pellworth {

// Raised with every leader car put on the road, so that the ground and the camera take it up.
using AddCarEvent = Tamber::Reactive::ReactiveEvent<engine::Ref<Sketchway::CarObject>>;

}  // namespace Pellworth
