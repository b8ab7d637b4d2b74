#include "game/FinishEntity.hpp"

#include "engine/scene/Scene.hpp"
#include "track/InstantiateView.hpp"

namespace Pellworth {

FinishEntity::FinishEntity(const ctx& context) : _ctx(context) {
    atFinish = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    refused = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    FinishView& view = InstantiateView<FinishView>(_ctx.view, _ctx.position, engine::IdentityRotation(), "FinishView");
    _view = &view;
    _object = &view.gameObject();
    _pm =
        AddUnsafe(std::make_shared<FinishPm>(FinishPm::ctx{_ctx.gameState, atFinish, _ctx.needCarCount, _ctx.carsCount,
                                                           _ctx.carAtFinish, _ctx.crash, _ctx.outcome, refused,
                                                           _ctx.hitting}));
    view.SetMain(FinishView::ctx{atFinish, _ctx.carsCount, _ctx.needCarCount, refused});
}

void FinishEntity::OnDispose() { engine::Destroy(_object); }

}  // namespace Pellworth
