// SPDX-License-Identifier: MIT
#include "game/FinishView.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "model/IFinisher.hpp"

#include <fmt/format.h>

namespace Pellworth {

// Turns collider contacts into triggers for the presenter and keeps the label and effects in step.
// SetMain must come first: without its context, OnTriggerEnter returns before it touches a car.
const int FinishView::Bounce = engine::Animator::StringToHash("bounce");

void FinishView::SetMain(const ctx& context) {
    _ctx = context;
    UpdateText();
}

void FinishView::UpdateText() {
    if (t) {
        t->SetText(fmt::format("{} / {}", enteredCount, _ctx.NeedCarCount));
    }
}

void FinishView::OnTriggerEnter(engine::BoxCollider& other) {
    IFinisher* car = other.gameObject().GetComponent<IFinisher>();
    if (!car || !_ctx.CarsCount || !_ctx.AtFinish) {
        return;
    }
    // With 3 wanted and 2 in the convoy the car is refused; after one was admitted at 3, the count
    // may change without closing the finish.
    if (_ctx.NeedCarCount != _ctx.CarsCount->Value() && !mainCarIn) {
        if (_ctx.Refused) {
            // Must precede Crash(): FinishPm checks its refused flag when the crash arrives, to
            // choose WrongCount over LeaderCrashed.
            _ctx.Refused->Notify();
        }
        car->Crash();
        return;
    }
    mainCarIn = true;
    car->Finish();
    // The level may already decide the outcome inside this call; the label follows right after.
    _ctx.AtFinish->Notify();
    ++enteredCount;
    if (cloud) {
        cloud->SetTrigger(Bounce);
    }
    UpdateText();
    // Equality, so a fourth car at a demand of 3 does not set this off again.
    if (enteredCount == _ctx.NeedCarCount && confFx) {
        confFx->SetActive(true);
    }
}

void FinishView::Deserialize(engine::SettingsReader& settings) {
    settings.ReadComponent("t", t);
    settings.Read("confFx", confFx);
    settings.ReadComponent("cloud", cloud);
}

void FinishView::OnDestroy() { _ctx = {}; }

}  // namespace Pellworth
