// SPDX-License-Identifier: MIT
#include "track/CountChangerPm.hpp"

#include "engine/scene/Services.hpp"

namespace Pellworth {

engine::HapticKind CountChangerPm::PulseFor(ChangeType type) noexcept {
    // Read as the banner's colour reads: green gates add, red ones take away.
    return type == ChangeType::minus || type == ChangeType::devide ? engine::HapticKind::Warning
                                                                   : engine::HapticKind::MediumImpact;
}

CountChangerPm::CountChangerPm(const ctx& context) : _ctx(context) {
    AddUnsafe(_ctx.enter->Subscribe([this] {
        _ctx.manipulateCarsCount->Notify(_ctx.changer);
        if (const auto& haptics = engine::Services::Current().haptics) {
            haptics->Play(PulseFor(_ctx.changer->type));
        }
    }));
}

}  // namespace Pellworth
