// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/HapticKind.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "framework/ReactiveEvent.hpp"
#include "model/LevelContainer.hpp"

#include <memory>

namespace Pellworth {

// A count gate's presenter: when a car passes, it hands the gate's record to the level so the
// convoy's count changes, and gives a pulse of gain or of loss.
class CountChangerPm final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<const CountChangerObj> changer;
        std::shared_ptr<Tamber::Reactive::ReactiveEvent<std::shared_ptr<const CountChangerObj>>> manipulateCarsCount;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> enter;
    };

    explicit CountChangerPm(const ctx& context);

    // A warning for a gate that takes away (minus, divide), a medium pulse for one that adds.
    static engine::HapticKind PulseFor(ChangeType type) noexcept;

private:
    ctx _ctx;
};

}  // namespace Pellworth
