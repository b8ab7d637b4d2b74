// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/AddCarEvent.hpp"
#include "model/GameState.hpp"
#include "model/IFinisher.hpp"
#include "vehicles/CarObject.hpp"
#include "vehicles/PathNode.hpp"

#include <memory>

namespace Pellworth {

// The leader car's view: announces the car to the drawing ground, hands its route component the
// level's values, and answers the finish and the obstacles.
class CarView final : public engine::Component, public IFinisher {
public:
    struct ctx {
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
        std::shared_ptr<AddCarEvent> AddCar;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> startMoving;
        std::shared_ptr<engine::ReactiveProperty<float>> speed;
        std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<Sketchway::NodeList>>> nodes;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> finished;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> crash;
        std::shared_ptr<engine::ReactiveProperty<bool>> _drowing;
    };

    static constexpr const char* kCrashTrigger = "crash";

    // Also dresses the car in the chosen car's shape and paint, and again whenever the garage
    // chooses another.
    void SetMain(const ctx& context);

    // The car reached the finish: its body gives way to the arrival effect; it drives on unseen.
    void Finish() override;
    // The car hit something: it stops where it is, burns, and the level hears of the crash.
    void Crash() override;
    // The leader is never removed from the convoy.
    void Delete() {}

    const engine::Ref<Sketchway::CarObject>& route() const noexcept { return carObject; }

    void Deserialize(engine::SettingsReader& settings) override;

private:
    ctx _ctx;
    engine::Ref<Sketchway::CarObject> carObject;
    engine::Ref<engine::GameObject> skin;
    engine::Ref<engine::GameObject> fireFx;
    engine::Ref<engine::GameObject> spawnFX;
    engine::Ref<engine::GameObject> burstFx;
    engine::Ref<engine::GameObject> finishBody;
    std::shared_ptr<engine::ReactiveProperty<bool>> isfinished;
    engine::Subscription _chosenCar;
};

}  // namespace Pellworth
