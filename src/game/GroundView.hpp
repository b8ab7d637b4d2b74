// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "framework/ReactiveEvent.hpp"
#include "model/AddCarEvent.hpp"
#include "vehicles/CarObject.hpp"
#include "vehicles/Ground.hpp"

#include <memory>
#include <vector>

namespace Pellworth {

// The ground's view: hands every announced leader car to the drawing surface and shows the
// drawing trail while the player draws.
class GroundView final : public engine::Component {
public:
    struct ctx {
        std::shared_ptr<AddCarEvent> AddCar;
        std::shared_ptr<engine::ReactiveProperty<bool>> _drowing;
    };

    void SetMain(const ctx& context);

protected:
    void OnDestroy() override;

private:
    ctx _ctx;
    engine::Ref<Sketchway::Ground> ground;
    engine::Ref<engine::GameObject> trail;
    std::vector<engine::Subscription> _subscriptions;  // end with the ground's object
};

}  // namespace Pellworth
