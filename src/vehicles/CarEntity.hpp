// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/AddCarEvent.hpp"
#include "model/CarList.hpp"
#include "model/GameState.hpp"
#include "vehicles/CarView.hpp"
#include "vehicles/PathNode.hpp"

#include <memory>

namespace Pellworth {

// The leader car of one level: spawns it in the start home, makes it the head of the convoy and
// owns it until the level ends.
class CarEntity final : public Tamber::Framework::BaseDisposable {
public:
    // What the leader needs from its level. `view` must be set, as the constructor uses it
    // unchecked; `home`, `cars`, `previousCar` and `counterUIView` may be null, and the step that
    // needs them is then skipped.
    struct ctx {
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
        std::shared_ptr<const engine::Template> view;
        std::shared_ptr<const engine::Template> counterUIView;
        std::shared_ptr<AddCarEvent> AddCar;
        int startCarCount = 0;
        std::shared_ptr<engine::ReactiveProperty<int>> carsCount;
        engine::Ref<engine::Transform> canvas;
        // A property around a shared list: the leader is added to the list itself, and the
        // property's value is not set again.
        std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<CarList>>> cars;
        std::shared_ptr<engine::ReactiveProperty<float>> speed;
        std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<Sketchway::NodeList>>> nodes;
        // Set to the leader's transform once the car is in the list.
        std::shared_ptr<engine::ReactiveProperty<engine::Ref<engine::Transform>>> previousCar;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> startMoving;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> crash;
        // Read once, at construction; a later change of value does not move the car.
        std::shared_ptr<engine::ReactiveProperty<engine::Ref<engine::Transform>>> home;
        bool inverce = false;
        std::shared_ptr<engine::ReactiveProperty<bool>> _drowing;
    };

    // Throws std::logic_error if the template's root object has no CarView.
    explicit CarEntity(const ctx& context);

    const engine::Ref<CarView>& view() const noexcept { return _view; }
    engine::Ref<engine::GameObject> car() const noexcept { return _object; }
    // Fires when the leader reaches the finish; the car-count label listens to it.
    const std::shared_ptr<Tamber::Reactive::ReactiveTrigger>& finishedTrigger() const noexcept { return finished; }

protected:
    void OnDispose() override;

private:
    ctx _ctx;
    engine::Ref<engine::GameObject> _object;
    engine::Ref<CarView> _view;
    // Stays empty when the context has no `counterUIView`.
    engine::Ref<engine::GameObject> _counterUIObject;
    // Made by the constructor and shared with the car's view and the label, so a single
    // notification reaches both.
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> finished;
};

}  // namespace Pellworth
