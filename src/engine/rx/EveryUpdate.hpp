// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/Observable.hpp"
#include "engine/rx/Subject.hpp"

#include <cstdint>

namespace engine {

// The every-frame stream of the current scene: one value (the frame number) per frame, after Update.
Observable<std::int64_t> EveryUpdate();

// The scene that becomes current installs its every-frame stream here, and none when no scene is
// left; the stream stays the scene's own.
void SetCurrentEveryUpdate(const Subject<std::int64_t>* stream) noexcept;

}  // namespace engine
