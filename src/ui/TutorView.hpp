// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/scene/Component.hpp"
#include "engine/time/Task.hpp"
#include "engine/ui/Text.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "ui/RouteHintView.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Pellworth {

// The hint: on the first level shown when bound and hidden by the player's first tap; on any level
// it can point at the leader car standing at the end of its route ("DRAW ON FROM THE CAR").
class TutorView final : public engine::Component {
public:
    struct ctx {
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> onClick;
    };

    void SetMain(const ctx& context);
    void Touched();

    // Shows the hint with its hand's fingertip on this place of the world, until StopPointing.
    void PointAt(engine::Vector3 world);
    // Hides the pointing hint and puts the hint back as the first level shows it.
    void StopPointing();
    bool pointsAtLeader() const noexcept { return _pointing; }
    const engine::Ref<engine::Text>& hintText() const noexcept { return hint; }
    // The route hint that works beside this hint, if the scene has one.
    const engine::Ref<RouteHintView>& routeHint() const noexcept { return _routeHint; }
    // While the route hint's own hand rides its ghost, this hint shows no second hand.
    void LendHand(bool lent);

    // "hint" (the path of the hint's line), "hand" (its hand) and "routeHint".
    void Deserialize(engine::SettingsReader& settings) override;

    bool isClicked() const noexcept { return _isClicked; }
    float remainingTime() const noexcept { return _time; }

    // Every time the hint is really shown or hidden.
    engine::Observable<bool> visibilityChanged() const { return _visibility.AsObservable(); }

protected:
    void OnDisable() override { alive = false; }
    void OnDestroy() override;

private:
    // Shows the hint again after a long wait without a tap, while it is still up.
    engine::Task Waiter();
    void SetVisible(bool visible);

    ctx _ctx;
    bool _isClicked = false;
    bool alive = false;
    float _time = 0.0f;
    std::vector<engine::Subscription> _subscriptions;  // end with the hint's object
    engine::Subject<bool> _visibility;
    engine::Ref<engine::Text> hint;
    engine::Ref<engine::GameObject> hand;
    engine::Ref<RouteHintView> _routeHint;
    bool _pointing = false;
    bool _restSaved = false;
    engine::Vector3 _restPosition{0.0f};
    std::string _restText;
};

}  // namespace Pellworth
