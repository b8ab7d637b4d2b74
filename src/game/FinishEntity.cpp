// SPDX-License-Identifier: MIT
#include "game/FinishEntity.hpp"

#include "engine/scene/Scene.hpp"
#include "track/InstantiateView.hpp"

namespace Pellworth {

// Joins the finish's view and its presenter through two triggers made here, so neither needs to
// know the other. The view raises atFinish for an admitted car and refused for one it turns away,
// and the presenter listens to both. The presenter is built before SetMain gives the view those
// triggers, so it is already subscribed when the first car arrives.
FinishEntity::FinishEntity(const ctx& context) : _ctx(context) {
    atFinish = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    refused = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    FinishView& view = InstantiateView<FinishView>(_ctx.view, _ctx.position, engine::IdentityRotation(), "FinishView");
    _view = &view;
    _object = &view.gameObject();
    _pm = AddUnsafe(std::make_shared<FinishPm>(FinishPm::ctx{.gameState = _ctx.gameState,
                                                             .atFinish = atFinish,
                                                             .needCarCount = _ctx.needCarCount,
                                                             .carsCount = _ctx.carsCount,
                                                             .carAtFinish = _ctx.carAtFinish,
                                                             .crash = _ctx.crash,
                                                             .outcome = _ctx.outcome,
                                                             .refused = refused,
                                                             .hitting = _ctx.hitting}));
    view.SetMain(FinishView::ctx{
        .AtFinish = atFinish, .CarsCount = _ctx.carsCount, .NeedCarCount = _ctx.needCarCount, .Refused = refused});
}

// The view's object is not registered with AddUnsafe as the presenter is, so it is destroyed here.
void FinishEntity::OnDispose() { engine::Destroy(_object); }

}  // namespace Pellworth
