// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "model/IFinisher.hpp"
#include "model/IMathAction.hpp"

#include <functional>
#include <string>

namespace Pellworth::test {

// A car as the track sees it: a box collider and IFinisher, counting what it is told. A leader's
// crash can be wired to the level's crash trigger through onCrash.
class FakeCar : public engine::Component, public IFinisher {
public:
    void Finish() override { ++finishes; }
    void Crash() override {
        ++crashes;
        if (onCrash) {
            onCrash();
        }
    }

    int finishes = 0;
    int crashes = 0;
    std::function<void()> onCrash;
};

// A follower also carries IMathAction, as the count arithmetic needs.
class FakeFollower final : public FakeCar, public IMathAction {
public:
    void Delete() override { ++deletes; }

    int deletes = 0;
};

// A car standing at a world position, a unit box resting on it.
template <class Car = FakeCar>
Car& SpawnFakeCar(engine::Scene& scene, const std::string& name, engine::Vector3 position) {
    engine::GameObject& object = scene.CreateGameObject(name);
    object.transform().SetPosition(position);
    engine::BoxCollider& collider = object.AddComponent<engine::BoxCollider>();
    collider.SetCenter({0.0f, 0.5f, 0.0f});
    return object.AddComponent<Car>();
}

// Something on the track that is not a car (a marker, a decoration with a collider).
inline engine::GameObject& SpawnNonCar(engine::Scene& scene, engine::Vector3 position) {
    engine::GameObject& object = scene.CreateGameObject("Stone");
    object.transform().SetPosition(position);
    object.AddComponent<engine::BoxCollider>().SetCenter({0.0f, 0.5f, 0.0f});
    return object;
}

}  // namespace Pellworth::test
