// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Subscription.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/scene/GameObject.hpp"
#include "model/GarageCatalogue.hpp"

#include <functional>

namespace engine {
class Scene;
}

namespace Pellworth {

// The car the player drives, as the garage chose it: a system of the scene, so the leader, every
// follower and the garage's turning car all wear the one choice, and change with it at once.
class ChosenCar final {
public:
    explicit ChosenCar(engine::Scene&) {}

    static ChosenCar& Of(engine::Scene& scene);

    const GarageItem& item() const noexcept { return _item; }
    void Choose(GarageItem item);
    // Called after each choice.
    [[nodiscard]] engine::Subscription Subscribe(std::function<void(const GarageItem&)> changed);

    // Gives a car's body the item's shape and paint: the leader's paint, or the followers' lighter one.
    static void Dress(engine::GameObject& body, const GarageItem& item, bool leader);

private:
    GarageItem _item = GarageCatalogue::StartingCarOnly()->items.front();
    engine::Subject<GarageItem> _changed;
};

}  // namespace Pellworth
