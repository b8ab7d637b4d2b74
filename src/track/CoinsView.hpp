// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Task.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/ReactiveTrigger.hpp"

#include <memory>

namespace Pellworth {

// A coin on the track: the first car that touches it collects it; the coin then disappears behind
// its effect, a copy of it flies to the coin amount on the screen, and it cannot be collected again.
class CoinsView final : public engine::Component {
public:
    struct ctx {
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> Entered;
        // The heads-up display's coin amount, where a taken coin flies to; none: the coin just goes.
        engine::Ref<engine::RectTransform> coinCounter{};
    };

    static constexpr float kFlySeconds = 0.5f;
    // Where the flight ends, as a share of the distance from the lens, and its size there.
    static constexpr float kFlyEndDepth = 0.5f;
    static constexpr float kFlyEndScale = 0.35f;
    static constexpr float kFlySpin = 12.0f;  // radians per second

    void SetMain(const ctx& context);

    // "coin", "fx", "flight" (objects of the coin).
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void OnTriggerEnter(engine::BoxCollider& other) override;
    void OnDestroy() override;

private:
    engine::Task Fly();

    ctx _ctx;
    engine::Ref<engine::GameObject> coin;
    engine::Ref<engine::GameObject> fx;
    engine::Ref<engine::GameObject> flight;
};

}  // namespace Pellworth
