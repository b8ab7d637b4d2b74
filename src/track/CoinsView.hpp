#pragma once

#include "engine/core/Ref.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "framework/ReactiveTrigger.hpp"

#include <memory>

namespace Pellworth {

// A coin on the track: the first car that touches it collects it; the coin then disappears behind
// its effect and cannot be collected again.
class CoinsView final : public engine::Component {
public:
    struct ctx {
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> Entered;
    };

    void SetMain(const ctx& context);

    // "coin", "fx" (objects of the coin).
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void OnTriggerEnter(engine::BoxCollider& other) override;
    void OnDestroy() override;

private:
    ctx _ctx;
    engine::Ref<engine::GameObject> coin;
    engine::Ref<engine::GameObject> fx;
};

}  // namespace Pellworth
