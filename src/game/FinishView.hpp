// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/render/Animator.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ReactiveTrigger.hpp"

#include <memory>

namespace Pellworth {

// The finish line: counts arriving cars against the demand ("{0} / {1}"). It stays closed until a
// car arrives while the convoy holds exactly the demanded number; a car at a closed finish is made
// to crash. Once open it admits every car, bounces, and throws confetti when the demand is met.
class FinishView final : public engine::Component {
public:
    struct ctx {
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> AtFinish;
        std::shared_ptr<engine::ReactiveProperty<int>> CarsCount;
        int NeedCarCount = 0;
        // Told just before a car is made to crash at the closed finish.
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> Refused;
    };

    // The animator's trigger that bounces the finish for every admitted car.
    static const int Bounce;

    void SetMain(const ctx& context);
    void UpdateText();

    // "t" (a Text), "confFx" (an object), "cloud" (an object with an Animator).
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void OnTriggerEnter(engine::BoxCollider& other) override;
    void OnDestroy() override;

private:
    ctx _ctx;
    engine::Ref<engine::Text> t;
    int enteredCount = 0;
    bool mainCarIn = false;
    engine::Ref<engine::GameObject> confFx;
    engine::Ref<engine::Animator> cloud;
};

}  // namespace Pellworth
