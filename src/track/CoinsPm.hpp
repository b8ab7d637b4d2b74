// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/ReactiveProperty.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"

#include <memory>

namespace Pellworth {

// A coin's presenter: a collected coin is worth 10 to the player, with a soft pulse and a bright chime.
class CoinsPm final : public Tamber::Framework::BaseDisposable {
public:
    static constexpr int kCoinValue = 10;

    struct ctx {
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> entered;
        std::shared_ptr<engine::ReactiveProperty<int>> shopCurrencyAmount;
    };

    explicit CoinsPm(const ctx& context);

private:
    ctx _ctx;
};

}  // namespace Pellworth
