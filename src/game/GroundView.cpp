// SPDX-License-Identifier: MIT
#include "game/GroundView.hpp"

namespace Pellworth {

// Passes announced cars to the Ground component on the same object and switches the pointer
// marker's first child on and off with the drawing flag.
void GroundView::SetMain(const ctx& context) {
    _ctx = context;
    ground = GetComponent<Sketchway::Ground>();
    trail = &ground->pointerMarker()->transform().GetChild(0).gameObject();
    _subscriptions.push_back(
        _ctx.AddCar->SubscribeWithSkip([this](const engine::Ref<Sketchway::CarObject>& car) { ground->AddCar(car); }));
    _subscriptions.push_back(_ctx._drowing->Subscribe([this](const bool& drawing) {
        if (trail) {
            trail->SetActive(drawing);
        }
    }));
}

// Both callbacks capture this, so they must end with the component.
void GroundView::OnDestroy() { _subscriptions.clear(); }

}  // namespace Pellworth
