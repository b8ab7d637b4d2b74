// SPDX-License-Identifier: MIT
#include "vehicles/CarView.hpp"

#include "engine/render/Animator.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "vehicles/ChosenCar.hpp"
#include "vehicles/CloneCarView.hpp"

namespace Pellworth {

// Joins the leader car to the level's shared values and turns its finish and crash into effects
// and signals. SetMain has to run before Finish or Crash can do their full work: it finds the
// route component and the skin and creates the finish flag. That flag is the link to the route
// component, which holds the same pointer and sees it change when Finish sets it.
void CarView::Deserialize(engine::SettingsReader& settings) {
    settings.Read("fireFx", fireFx);
    settings.Read("spawnFX", spawnFX);
    settings.Read("burstFx", burstFx);
    settings.Read("finishBody", finishBody);
}

void CarView::SetMain(const ctx& context) {
    _ctx = context;
    // Created before the route's ctx is filled below, since that ctx copies the pointer; a later
    // replacement would not reach the route.
    isfinished = std::make_shared<engine::ReactiveProperty<bool>>(false);
    carObject = GetComponent<Sketchway::CarObject>();
    // The ground registers the car before the car gets its values.
    if (_ctx.AddCar) {
        _ctx.AddCar->Notify(carObject);
    }
    if (transform().childCount() > 0) {
        skin = &transform().GetChild(0).gameObject();
    }
    const auto dress = [this](const GarageItem& item) {
        for (const engine::Ref<engine::GameObject>& body : {skin, finishBody}) {
            if (body) {
                ChosenCar::Dress(*body, item, true);
            }
        }
    };
    ChosenCar& chosen = ChosenCar::Of(gameObject().scene());
    // Subscribe reports later choices, so the current one is applied here by hand.
    dress(chosen.item());
    _chosenCar = chosen.Subscribe(dress);
    if (carObject) {
        carObject->SetMain(Sketchway::CarObject::ctx{.gameState = _ctx.gameState,
                                                     .startMoving = _ctx.startMoving,
                                                     .speed = _ctx.speed,
                                                     .nodes = _ctx.nodes,
                                                     .isfinished = isfinished,
                                                     ._drowing = _ctx._drowing});
    }
}

void CarView::Finish() {
    if (skin) {
        skin->SetActive(false);
    }
    CloneCarView::BounceIn(finishBody);
    if (spawnFX) {
        spawnFX->SetActive(true);
    }
    if (isfinished) {
        isfinished->SetValue(true);
    }
    if (_ctx.finished) {
        _ctx.finished->Notify();
    }
}

void CarView::Crash() {
    if (carObject) {
        // With a top speed of zero, waitsForRoute() is false, so a wreck does not pass for a car
        // awaiting its next stroke.
        carObject->SetTopSpeed(0.0f);
    }
    if (fireFx) {
        fireFx->SetActive(true);
    }
    // Sparks and smoke thrown off the wreck in the frame of the hit.
    if (burstFx) {
        burstFx->SetActive(true);
    }
    if (_ctx.crash) {
        _ctx.crash->Notify();
    }
    if (skin) {
        if (auto* animator = skin->GetComponent<engine::Animator>()) {
            animator->SetTrigger(kCrashTrigger);
        }
    }
}

}  // namespace Pellworth
