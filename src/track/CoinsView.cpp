#include "track/CoinsView.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "vehicles/IFinisher.hpp"

namespace Pellworth {

void CoinsView::SetMain(const ctx& context) { _ctx = context; }

void CoinsView::OnTriggerEnter(engine::BoxCollider& other) {
    if (!other.gameObject().GetComponent<IFinisher>() || !_ctx.Entered) {
        return;
    }
    _ctx.Entered->Notify();
    if (coin) {
        coin->SetActive(false);
    }
    if (fx) {
        fx->SetActive(true);
    }
    // Collected once: the cars behind drive over an empty spot.
    if (auto* own = GetComponent<engine::BoxCollider>()) {
        own->SetEnabled(false);
    }
}

void CoinsView::Deserialize(engine::SettingsReader& settings) {
    settings.Read("coin", coin);
    settings.Read("fx", fx);
}

void CoinsView::OnDestroy() { _ctx = {}; }

}  // namespace Pellworth
