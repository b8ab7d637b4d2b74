#include "game/CameraEntity.hpp"

#include "engine/scene/Scene.hpp"

namespace Pellworth {

CameraEntity::CameraEntity(const ctx& context) : _ctx(context) {
    engine::GameObject& object = engine::Instantiate(*_ctx.view);
    _object = &object;
    _view = object.GetComponent<CameraView>();
    _pm = AddUnsafe(std::make_shared<CameraPm>(CameraPm::ctx{}));
    _view->SetMain(CameraView::ctx{_ctx.gameState});
}

void CameraEntity::OnDispose() { engine::Destroy(_object); }

}  // namespace Pellworth
