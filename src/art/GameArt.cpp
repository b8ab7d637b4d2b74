// SPDX-License-Identifier: MIT
#include "art/GameArt.hpp"

#include "art/CarMeshes.hpp"
#include "art/GameEffects.hpp"
#include "art/SceneryMeshes.hpp"
#include "art/TrackMeshes.hpp"

#include <mutex>

namespace Pellworth {

void RegisterGameArt() {
    // Once: a shape registered again would be made again, and the shared one handed out lost.
    static std::once_flag registered;
    std::call_once(registered, [] {
        CarMeshes::Register();
        TrackMeshes::Register();
        SceneryMeshes::Register();
        GameEffects::Register();
    });
}

}  // namespace Pellworth
