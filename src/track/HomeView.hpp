// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "model/CarList.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace Pellworth {

// The start home: shows how many cars still stand in it, puts out its effect and cloud once the
// leader sets off, and lets its label fade once the last car has left.
class HomeView final : public engine::Component {
public:
    struct ctx {
        int startCarCount = 0;
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> StartMoving;
        // The convoy, leader first; the start cars are its first entries.
        std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<CarList>>> cars;
    };

    static constexpr float kFadeSeconds = 0.3f;

    void SetMain(const ctx& context);
    void Starting();

    // The cars the label counts: the leader until it sets off, and the start followers not yet sent
    // off; start cars beyond what the level may show leave with the last one that is shown.
    int carsAtHome() const;

    // "t" (a Text), "fx", "cloud" (objects of the home).
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ShowCount();

    ctx _ctx;
    engine::Ref<engine::Text> t;
    engine::Ref<engine::GameObject> fx;
    engine::Ref<engine::GameObject> cloud;
    std::vector<engine::Subscription> _subscriptions;  // end with the home's object
    bool _leaderLeft = false;
    // Start cars the level counts but does not show, known from the first frame on.
    std::optional<int> _unshown;
    float _fade = 0.0f;  // seconds the empty home's label has been fading
};

}  // namespace Pellworth
