// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "framework/ReactiveEvent.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "game/CameraEntity.hpp"
#include "game/GroundEntity.hpp"
#include "game/LevelEntity.hpp"
#include "model/CnavasTextObject.hpp"
#include "model/GameState.hpp"
#include "model/IContent.hpp"
#include "model/Level.hpp"
#include "model/PlayerData.hpp"

#include <memory>

namespace Pellworth {

// One level's world: the camera, the drawing ground and the level, built in that order and torn
// down together when the level ends.
class GameLogicEntity final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<IContent> contentLoader;
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> destroy;
        std::shared_ptr<engine::IReactiveProperty<int>> levelIndex;
        std::shared_ptr<engine::ReactiveProperty<int>> levelCounter;
        std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<PlayerData>>> playerData;
        std::shared_ptr<engine::ReactiveProperty<int>> shopCurrencyAmount;
        std::shared_ptr<engine::ReactiveProperty<int>> bufferCoinsAmount;
        std::shared_ptr<Tamber::Reactive::ReactiveEvent<CnavasTextObject>> showCanvasText;
        engine::Ref<engine::Transform> canvas;
        std::shared_ptr<engine::ReactiveProperty<int>> carsCount;
        // The heads-up display's coin amount, where a taken coin flies to; none: the coin just goes.
        engine::Ref<engine::RectTransform> coinCounter{};
    };

    // The camera and the level entity share this one read-only level.
    GameLogicEntity(const ctx& context, std::shared_ptr<const Level> level);

    // Turns false once destroy has fired; check it, or the pointer below, before using the level.
    bool holdsLevel() const noexcept { return _levelEntity != nullptr; }
    const std::shared_ptr<LevelEntity>& levelEntity() const noexcept { return _levelEntity; }

private:
    // Disposes the level first; from then on the camera's convoy callback returns null instead of
    // reaching into a disposed level.
    void DestroyEverything();
    // Like its two siblings, clears the pointer after disposing, so a repeated destroy does
    // nothing.
    void DestroyLevelEntity();
    void DestroyCameraEntity();
    void DestroyGroundEntity();

    std::shared_ptr<LevelEntity> _levelEntity;
    std::shared_ptr<CameraEntity> _cameraEntity;
    std::shared_ptr<GroundEntity> _groundEntity;
    ctx _ctx;
    // Created before the parts, since camera, ground and level are all handed this same event.
    std::shared_ptr<AddCarEvent> AddCar;
    std::shared_ptr<engine::ReactiveProperty<bool>> _drowing;
    // Passes the level's crash on to the camera, which is built before the level.
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> _crash;
};

}  // namespace Pellworth
