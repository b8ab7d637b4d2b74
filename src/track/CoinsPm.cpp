// SPDX-License-Identifier: MIT
#include "track/CoinsPm.hpp"

#include "engine/core/Math.hpp"
#include "engine/scene/Services.hpp"

namespace Pellworth {

// Each notification pays again; paying once per coin relies on the view disabling its collider.
CoinsPm::CoinsPm(const ctx& context) : _ctx(context) {
    AddUnsafe(_ctx.entered->Subscribe([this] {
        // Saturates at the int limit instead of overflowing; 90 becomes 100.
        _ctx.shopCurrencyAmount->SetValue(engine::SaturatingAdd(_ctx.shopCurrencyAmount->Value(), kCoinValue));
        if (const auto& haptics = engine::Services::Current().haptics) {
            haptics->Play(engine::HapticKind::SoftImpact);
        }
    }));
}

}  // namespace Pellworth
