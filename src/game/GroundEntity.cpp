// SPDX-License-Identifier: MIT
#include "game/GroundEntity.hpp"

#include "engine/scene/Scene.hpp"

namespace Pellworth {

// Instantiates the ground template, hands its view the car event and the drawing flag, and
// destroys the created object when the entity is disposed.
GroundEntity::GroundEntity(const ctx& context) : _ctx(context) {
    engine::GameObject& object = engine::Instantiate(*_ctx.view);
    _object = &object;
    _view = object.GetComponent<GroundView>();
    _view->SetMain(GroundView::ctx{.AddCar = _ctx.AddCar, ._drowing = _ctx._drowing});
}

void GroundEntity::OnDispose() { engine::Destroy(_object); }

}  // namespace Pellworth
