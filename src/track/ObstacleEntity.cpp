// SPDX-License-Identifier: MIT
#include "track/ObstacleEntity.hpp"

#include "engine/scene/Scene.hpp"
#include "track/InstantiateView.hpp"
#include "track/ObstacleMotion.hpp"
#include "track/ObstaclePath.hpp"

#include <stdexcept>

namespace Pellworth {

// Builds the view from the level record, then joins it to the presenter through one shared
// trigger: the view notifies crash and ObstaclePm listens. The record is checked first because the
// placement reads it, and crash has to exist before either side receives it.
ObstacleEntity::ObstacleEntity(const ctx& context) : _ctx(context) {
    if (!_ctx._obstacle) {
        throw std::invalid_argument("an obstacle needs its level record");
    }
    const engine::Vector3 place{_ctx._obstacle->position.x, kHeight, _ctx._obstacle->position.z};
    ObstacleView& view = InstantiateView<ObstacleView>(_ctx.view, place, _ctx._obstacle->rotation, "ObstacleView");
    _view = &view;
    _object = &view.gameObject();
    crash = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    _pm = AddUnsafe(std::make_shared<ObstaclePm>(ObstaclePm::ctx{.crash = crash, .gameState = _ctx.gameState}));
    view.SetMain(ObstacleView::ctx{._type = _ctx._obstacle->type, .crash = crash, .hitting = _ctx.hitting});
    // A record without a move leaves the obstacle still: no motion component, no stripes, and
    // _path stays empty.
    if (_ctx._obstacle->move) {
        view.gameObject().AddComponent<ObstacleMotion>().SetMain(
            ObstacleMotion::ctx{.obstacle = _ctx._obstacle, .height = kHeight});
        view.ShowHazardStripes();
        _path = &ObstaclePath::Lay(view.gameObject().scene(), _ctx._obstacle->position, _ctx._obstacle->move->to);
    }
}

void ObstacleEntity::OnDispose() {
    engine::Destroy(_object);
    // The path is an object of its own in the scene, so destroying the obstacle would not take it
    // along.
    engine::Destroy(_path);
}

}  // namespace Pellworth
