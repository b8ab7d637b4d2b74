// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Task.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/ChangeType.hpp"
#include "model/LevelContainer.hpp"

#include <memory>
#include <string>

namespace Pellworth {

// A count gate on the track: shows its operation ("+3", "X2", "-2", "/2"), tinted green when it
// adds cars and red when it takes them away, and reports the first car that drives through it.
// After that it is spent: the gateway pops and shrinks away with its value, the effect shows, and
// its collider is off.
class CountChangerView final : public engine::Component {
public:
    struct ctx {
        std::shared_ptr<const CountChangerObj> Changer;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> Enter;
    };

    void SetMain(const ctx& context);
    // The sign of the gate's operation; an unknown operation reads as adding.
    std::string MathElement() const;

    // "t" (a Text), "gates", "fx", "fx2" (objects of the gate).
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void OnTriggerEnter(engine::BoxCollider& other) override;
    void OnDestroy() override;

private:
    void Tint();
    // Hides the gateway once its pop has played, so that nothing of a spent gate is left.
    engine::Task HideWhenPopped();

    ctx _ctx;
    ChangeType type = ChangeType::plus;
    int value = 0;
    engine::Ref<engine::Text> t;
    engine::Ref<engine::GameObject> gates;
    engine::Ref<engine::GameObject> fx;
    engine::Ref<engine::GameObject> fx2;
};

}  // namespace Pellworth
