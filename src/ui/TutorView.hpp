#pragma once

#include "engine/core/Subscription.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/scene/Component.hpp"
#include "engine/time/Task.hpp"
#include "framework/ReactiveTrigger.hpp"

#include <memory>
#include <vector>

namespace Pellworth {

// The first-level hint: shown when bound, hidden by the player's first tap.
class TutorView final : public engine::Component {
public:
    struct ctx {
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> onClick;
    };

    void SetMain(const ctx& context);
    void Touched();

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
};

}  // namespace Pellworth
