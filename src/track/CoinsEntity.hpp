// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/IContent.hpp"
#include "track/CoinsPm.hpp"
#include "track/CoinsView.hpp"

#include <memory>

namespace Pellworth {

// One coin of the level: builds the coin exactly where the level puts it and owns it for the level.
class CoinsEntity final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        IContent::TemplatePtr view;
        engine::Vector3 position{0.0f};
        std::shared_ptr<engine::ReactiveProperty<int>> shopCurrencyAmount;
        // The heads-up display's coin amount, where a taken coin flies to; none: the coin just goes.
        engine::Ref<engine::RectTransform> coinCounter{};
    };

    explicit CoinsEntity(const ctx& context);

protected:
    void OnDispose() override;

private:
    ctx _ctx;
    engine::Ref<CoinsView> _view;
    std::shared_ptr<CoinsPm> _pm;
    engine::Ref<engine::GameObject> _object;
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> entered;
};

}  // namespace Pellworth
