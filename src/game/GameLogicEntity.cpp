#include "game/GameLogicEntity.hpp"

namespace Pellworth {

GameLogicEntity::GameLogicEntity(const ctx& context, std::shared_ptr<const Level> level)
    : _ctx(context),
      AddCar(std::make_shared<AddCarEvent>()),
      _drowing(std::make_shared<engine::ReactiveProperty<bool>>(false)) {
    AddUnsafe(_ctx.destroy->Subscribe([this] { DestroyEverything(); }));
    _cameraEntity =
        AddUnsafe(std::make_shared<CameraEntity>(CameraEntity::ctx{_ctx.gameState, _ctx.contentLoader->GetCamera()}));
    // The ground comes before the level: it must be listening when the leader car announces itself.
    _groundEntity =
        AddUnsafe(std::make_shared<GroundEntity>(GroundEntity::ctx{_ctx.contentLoader->GetGround(), AddCar, _drowing}));
    _levelEntity = AddUnsafe(std::make_shared<LevelEntity>(
        LevelEntity::ctx{_ctx.contentLoader, std::move(level), _ctx.gameState, _ctx.levelIndex, _ctx.levelCounter,
                         _ctx.shopCurrencyAmount, _ctx.showCanvasText, _ctx.canvas, AddCar, _ctx.carsCount, _drowing}));
}

void GameLogicEntity::DestroyEverything() {
    DestroyLevelEntity();
    DestroyCameraEntity();
    DestroyGroundEntity();
}

void GameLogicEntity::DestroyLevelEntity() {
    if (_levelEntity) {
        _levelEntity->Dispose();
        _levelEntity = nullptr;
    }
}

void GameLogicEntity::DestroyCameraEntity() {
    if (_cameraEntity) {
        _cameraEntity->Dispose();
        _cameraEntity = nullptr;
    }
}

void GameLogicEntity::DestroyGroundEntity() {
    if (_groundEntity) {
        _groundEntity->Dispose();
        _groundEntity = nullptr;
    }
}

}  // namespace Pellworth
