// SPDX-License-Identifier: MIT
#include "track/CountChangerEntity.hpp"

#include "engine/scene/Scene.hpp"
#include "track/InstantiateView.hpp"

#include <stdexcept>

namespace Pellworth {

// Builds one count gate from its level record, handing the same record and trigger to both the
// view and the presenter so that they work on one gate.
CountChangerEntity::CountChangerEntity(const Ctx& context) : _ctx(context) {
    // Checked before anything is created, as the position and rotation below are read through this
    // pointer.
    if (!_ctx.Changer) {
        throw std::invalid_argument("a count gate needs its level record");
    }
    _enter = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    // The recorded height is ignored: a gate at (2, 5, 30) stands at (2, kHeight, 30).
    const engine::Vector3 place{_ctx.Changer->position.x, kHeight, _ctx.Changer->position.z};
    CountChangerView& view =
        InstantiateView<CountChangerView>(_ctx.View, place, _ctx.Changer->rotation, "CountChangerView");
    _view = &view;
    _object = &view.gameObject();
    _pm = AddUnsafe(std::make_shared<CountChangerPm>(CountChangerPm::ctx{
        .changer = _ctx.Changer, .manipulateCarsCount = _ctx.ManipulateCarsCount, .enter = _enter}));
    view.SetMain(CountChangerView::ctx{.Changer = _ctx.Changer, .Enter = _enter});
}

void CountChangerEntity::OnDispose() { engine::Destroy(_object); }

}  // namespace Pellworth
