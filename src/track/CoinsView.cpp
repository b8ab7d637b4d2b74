// SPDX-License-Identifier: MIT
#include "track/CoinsView.hpp"

#include "engine/core/Easing.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "model/IFinisher.hpp"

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
    // A copy of the coin flies off to the coin amount, starting in the frame the chime sounds.
    if (flight) {
        flight->SetActive(true);
        StartCoroutine(Fly());
    }
    // Collected once: the cars behind drive over an empty spot.
    if (auto* own = GetComponent<engine::BoxCollider>()) {
        own->SetEnabled(false);
    }
}

engine::Task CoinsView::Fly() {
    const engine::Ref<engine::RectTransform> counter = _ctx.coinCounter;
    engine::Transform& flyer = flight->transform();
    const engine::Vector3 from = flyer.position();
    const engine::Vector3 size = flyer.localScale();
    const float start = engine::Time::time();
    while (flight) {
        const float t = (engine::Time::time() - start) / kFlySeconds;
        if (t >= 1.0f) {
            break;
        }
        const float eased = engine::Easing::InQuad(t);
        engine::Vector3 to = from + engine::Vector3(0.0f, 3.0f, 0.0f);
        // Aimed at the counter anew every frame, as the camera follows the convoy meanwhile; it ends
        // halfway to the lens, small enough to slip under the counter.
        if (const engine::Camera* camera = engine::Camera::main(); camera && counter) {
            const engine::Ray ray = camera->ScreenPointToRay(counter->worldRect().center());
            to = ray.GetPoint(glm::distance(ray.origin, from) * kFlyEndDepth);
        }
        flyer.SetPosition(glm::mix(from, to, eased));
        flyer.SetLocalScale(size * glm::mix(1.0f, kFlyEndScale, eased));
        flyer.SetRotation(flyer.rotation() * glm::angleAxis(engine::Time::deltaTime() * kFlySpin, engine::kUp));
        co_await engine::NextFrame();
    }
    if (flight) {
        flight->SetActive(false);
    }
}

void CoinsView::Deserialize(engine::SettingsReader& settings) {
    settings.Read("coin", coin);
    settings.Read("fx", fx);
    settings.Read("flight", flight);
}

void CoinsView::OnDestroy() { _ctx = {}; }

}  // namespace Pellworth
