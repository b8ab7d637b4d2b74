#include "track/ObstacleView.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "vehicles/IFinisher.hpp"

namespace Pellworth {

void ObstacleView::SetMain(const ctx& context) {
    _ctx = context;
    type = _ctx._type;
}

void ObstacleView::OnTriggerEnter(engine::BoxCollider& other) {
    IFinisher* car = other.gameObject().GetComponent<IFinisher>();
    if (!car) {
        return;
    }
    if (_ctx.hitting) {
        _ctx.hitting->SetValue(type);
    }
    car->Crash();
    if (_ctx.hitting) {
        _ctx.hitting->SetValue(std::nullopt);
    }
    if (_ctx.crash) {
        _ctx.crash->Notify();
    }
}

void ObstacleView::OnDestroy() { _ctx = {}; }

}  // namespace Pellworth
