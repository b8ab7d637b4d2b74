// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/ReactiveEvent.hpp"
#include "game/GroundView.hpp"
#include "game/LevelPm.hpp"
#include "model/CnavasTextObject.hpp"
#include "model/GameState.hpp"
#include "model/IContent.hpp"
#include "model/Level.hpp"

#include <memory>

namespace Pellworth {

// One level's play: its presenter spawns and runs everything of the level.
class LevelEntity final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<IContent> content;
        std::shared_ptr<const Pellworth::Level> Level;
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
        std::shared_ptr<engine::IReactiveProperty<int>> levelIndex;
        std::shared_ptr<engine::ReactiveProperty<int>> levelCounter;
        std::shared_ptr<engine::ReactiveProperty<int>> shopCurrencyAmount;
        std::shared_ptr<Tamber::Reactive::ReactiveEvent<CnavasTextObject>> showCanvasText;
        engine::Ref<engine::Transform> canvas;
        std::shared_ptr<AddCarEvent> AddCar;
        std::shared_ptr<engine::ReactiveProperty<int>> carsCount;
        std::shared_ptr<engine::ReactiveProperty<bool>> _drowing;
        // The heads-up display's coin amount, where a taken coin flies to; none: the coin just goes.
        engine::Ref<engine::RectTransform> coinCounter{};
    };

    explicit LevelEntity(const ctx& context);

    // The level's presenter, for outside watchers such as the headless trace.
    const LevelPm& pm() const noexcept { return *_pm; }

private:
    ctx _ctx;
    // Set in the constructor and not reassigned here, which is why pm() can dereference it without
    // a check.
    std::shared_ptr<LevelPm> _pm;
};

}  // namespace Pellworth
