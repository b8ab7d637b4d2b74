#pragma once

#include "engine/rx/Observable.hpp"

#include <cstdint>

namespace engine {

// The every-frame stream of the current scene: one value (the frame number) per frame, after Update.
Observable<std::int64_t> EveryUpdate();

}  // namespace engine
