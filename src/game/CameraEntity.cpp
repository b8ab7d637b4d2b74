// SPDX-License-Identifier: MIT
#include "game/CameraEntity.hpp"

#include "engine/scene/Scene.hpp"

namespace Pellworth {

CameraEntity::CameraEntity(const ctx& context) : _ctx(context) {
    engine::GameObject& object = engine::Instantiate(*_ctx.view);
    _object = &object;
    _view = object.GetComponent<CameraView>();
    _pm = AddUnsafe(std::make_shared<CameraPm>(CameraPm::ctx{}));
    _view->SetMain(CameraView::ctx{.gameState = _ctx.gameState,
                                   .Level = _ctx.Level,
                                   .AddCar = _ctx.AddCar,
                                   .crash = _ctx.crash,
                                   .convoy = _ctx.convoy});
}

void CameraEntity::OnDispose() {
    // The view's last frames before its object goes must not reach into the level's world.
    if (_view) {
        _view->SetMain(CameraView::ctx{});
    }
    engine::Destroy(_object);
}

}  // namespace Pellworth
