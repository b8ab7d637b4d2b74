// SPDX-License-Identifier: MIT
#include "track/ObstaclePm.hpp"

#include "engine/scene/Services.hpp"

namespace Pellworth {

// Listens to crash for as long as the presenter lives; without a haptics service a hit gives no
// pulse.
ObstaclePm::ObstaclePm(const ctx& context) : _ctx(context) {
    AddUnsafe(_ctx.crash->Subscribe([] {
        if (const auto& haptics = engine::Services::Current().haptics) {
            haptics->Play(engine::HapticKind::Failure);
        }
    }));
}

}  // namespace Pellworth
