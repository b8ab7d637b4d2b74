#pragma once

#include "engine/core/Component.hpp"

namespace Sketchway {

// The leader car's route component: draws the route under the finger and drives it.
class CarObject final : public engine::Component {};

}  // namespace Sketchway
