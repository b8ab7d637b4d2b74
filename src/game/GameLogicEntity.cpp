// SPDX-License-Identifier: MIT
#include "game/GameLogicEntity.hpp"

namespace Pellworth {

// Builds the parts of one level's world and connects them through shared events, so that the
// camera and ground can react to a level that is built after them. AddCar carries cars to both,
// _drowing is shared by ground and level, and _crash relays the level's crash to the camera. When
// the destroy trigger fires, the parts are disposed one by one and their pointers cleared, after
// which holdsLevel() is false.
GameLogicEntity::GameLogicEntity(const ctx& context, std::shared_ptr<const Level> level)
    : _ctx(context),
      AddCar(std::make_shared<AddCarEvent>()),
      _drowing(std::make_shared<engine::ReactiveProperty<bool>>(false)),
      _crash(std::make_shared<Tamber::Reactive::ReactiveTrigger>()) {
    AddUnsafe(_ctx.destroy->Subscribe([this] { DestroyEverything(); }));
    // The camera comes first, before anything of the level asks where it looks; what it frames
    // reaches it as the level is built: the leader through AddCar, the crash through the relay.
    _cameraEntity = AddUnsafe(std::make_shared<CameraEntity>(CameraEntity::ctx{
        .gameState = _ctx.gameState,
        .view = _ctx.contentLoader->GetCamera(),
        .Level = level,
        .AddCar = AddCar,
        .crash = _crash,
        .convoy = [this]() -> const CarList* { return _levelEntity ? &_levelEntity->pm().convoy() : nullptr; }}));
    // The ground comes before the level: it must be listening when the leader car announces itself.
    _groundEntity = AddUnsafe(std::make_shared<GroundEntity>(
        GroundEntity::ctx{.view = _ctx.contentLoader->GetGround(), .AddCar = AddCar, ._drowing = _drowing}));
    // Last, because level is moved from here; the camera's context above needed its copy first.
    // The pointer is assigned only after the LevelEntity constructor returns, so the camera's
    // convoy callback yields null while the level is being built.
    _levelEntity =
        AddUnsafe(std::make_shared<LevelEntity>(LevelEntity::ctx{.content = _ctx.contentLoader,
                                                                 .Level = std::move(level),
                                                                 .gameState = _ctx.gameState,
                                                                 .levelIndex = _ctx.levelIndex,
                                                                 .levelCounter = _ctx.levelCounter,
                                                                 .shopCurrencyAmount = _ctx.shopCurrencyAmount,
                                                                 .showCanvasText = _ctx.showCanvasText,
                                                                 .canvas = _ctx.canvas,
                                                                 .AddCar = AddCar,
                                                                 .carsCount = _ctx.carsCount,
                                                                 ._drowing = _drowing,
                                                                 .coinCounter = _ctx.coinCounter}));
    // Captures the trigger itself and not this, so the relay does not rely on the entity being
    // alive.
    AddUnsafe(_levelEntity->pm().crashed()->Subscribe([crash = _crash] { crash->Notify(); }));
}

void GameLogicEntity::DestroyEverything() {
    // The level goes first; from then on the camera's convoy callback returns null instead of a
    // pointer into a disposed level.
    DestroyLevelEntity();
    DestroyCameraEntity();
    DestroyGroundEntity();
}

void GameLogicEntity::DestroyLevelEntity() {
    if (_levelEntity) {
        // Disposed explicitly, since AddUnsafe was given the same shared pointer and clearing this
        // one need not end the entity. The null check lets a repeated destroy signal pass without
        // effect.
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
