#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ReactiveTrigger.hpp"

#include <memory>
#include <vector>

namespace Pellworth {

// The start home: shows how many cars the level starts with, and puts out its effect and cloud
// once the leader sets off.
class HomeView final : public engine::Component {
public:
    struct ctx {
        int startCarCount = 0;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> StartMoving;
    };

    void SetMain(const ctx& context);
    void Starting();

    // "t" (a Text), "fx", "cloud" (objects of the home).
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void OnDestroy() override;

private:
    ctx _ctx;
    engine::Ref<engine::Text> t;
    engine::Ref<engine::GameObject> fx;
    engine::Ref<engine::GameObject> cloud;
    std::vector<engine::Subscription> _subscriptions;  // end with the home's object
};

}  // namespace Pellworth
