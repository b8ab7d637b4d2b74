// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Component.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/ObstacleType.hpp"

#include <memory>
#include <optional>

namespace Pellworth {

// An obstacle on the track: every car that touches it is told to crash, as often as it happens.
class ObstacleView final : public engine::Component {
public:
    struct ctx {
        ObstacleType _type = ObstacleType::barierBeton;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> crash;
        // Holds this obstacle's kind while it tells a car to crash, so the loss can say what was hit.
        std::shared_ptr<engine::ReactiveProperty<std::optional<ObstacleType>>> hitting;
    };

    void SetMain(const ctx& context);

    // Paints the model with diagonal hazard bands, the mark of an obstacle that moves; the shape
    // stays that of the still kind.
    void ShowHazardStripes();
    bool showsHazardStripes() const noexcept { return _hazardStripes; }

    ObstacleType type = ObstacleType::barierBeton;

protected:
    void OnTriggerEnter(engine::BoxCollider& other) override;
    void OnDestroy() override;

private:
    ctx _ctx;
    bool _hazardStripes = false;
};

}  // namespace Pellworth
