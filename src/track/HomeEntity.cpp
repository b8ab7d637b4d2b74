// SPDX-License-Identifier: MIT
#include "track/HomeEntity.hpp"

#include "engine/scene/Scene.hpp"
#include "track/InstantiateView.hpp"

namespace Pellworth {

// Places the home at the level's x and z, hands the view its count, trigger and convoy, and only
// then publishes the transform, so that whoever reacts to Home finds a view already set up.
// Disposal destroys the object.
HomeEntity::HomeEntity(const Ctx& context) : _ctx(context) {
    const engine::Vector3 place{_ctx.Place.x, kHeight, _ctx.Place.z};
    HomeView& view = InstantiateView<HomeView>(_ctx.View, place, engine::Euler(0.0f, kTurnDegrees, 0.0f), "HomeView");
    _view = &view;
    _object = &view.gameObject();
    view.SetMain(
        HomeView::ctx{.startCarCount = _ctx.startCarCount, .StartMoving = _ctx.startMoving, .cars = _ctx.cars});
    if (_ctx.Home) {
        _ctx.Home->SetValue(engine::Ref<engine::Transform>(&view.transform()));
    }
}

void HomeEntity::OnDispose() { engine::Destroy(_object); }

}  // namespace Pellworth
