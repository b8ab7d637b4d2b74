/*
 * Subscribes once to the gate's trigger and answers each firing by sending the record first and
 * the pulse second.
 */
#include "track/CountChangerPm.hpp"

#include "engine/scene/Services.hpp"

namespace Pellworth {

CountChangerPm::CountChangerPm(const ctx& context) : _ctx(context) {
    AddUnsafe(_ctx.enter->Subscribe([this] {
        _ctx.manipulateCarsCount->Notify(_ctx.changer);
        if (const auto& haptics = engine::Services::Current().haptics) {
            haptics->Play(engine::HapticKind::HeavyImpact);
        }
    }));
}

}  // namespace Pellworth
