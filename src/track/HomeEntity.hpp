// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "model/CarList.hpp"
#include "model/IContent.hpp"
#include "track/HomeView.hpp"

#include <memory>

namespace Pellworth {

// The start home of the level: built first, because the convoy is spawned at its transform, which
// it publishes through Home. It is turned half round, so its local axes point against the world's.
class HomeEntity final : public Tamber::Framework::BaseDisposable {
public:
    // The home stands on the track whatever height the level gives it.
    static constexpr float kHeight = -0.33f;
    static constexpr float kTurnDegrees = 180.0f;

    struct Ctx {
        IContent::TemplatePtr View;
        engine::Vector3 Place{0.0f};
        std::shared_ptr<engine::ReactiveProperty<engine::Ref<engine::Transform>>> Home;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> startMoving;
        int startCarCount = 0;
        // The convoy, whose start cars the home counts as they leave.
        std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<CarList>>> cars;
    };

    explicit HomeEntity(const Ctx& context);

protected:
    void OnDispose() override;

private:
    Ctx _ctx;
    engine::Ref<HomeView> _view;
    engine::Ref<engine::GameObject> _object;
};

}  // namespace Pellworth
