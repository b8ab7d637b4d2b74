// SPDX-License-Identifier: MIT
// Time per physics step with crowds of cars, the case the broadphase set-up exists for: cars never
// pair with cars, so only what touches a trigger costs a test.
#include "engine/core/Math.hpp"
#include "engine/core/Ray.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Spot { Exact, Packed };

// Cars on one spot (all at the same place, or packed into a 3 × 3 patch), a ground, and four gates
// further down the track; optionally a fifth gate over the crowd itself.
class Crowd {
public:
    Crowd(int cars, Spot spot, bool gateOverCrowd) {
        engine::BoxCollider& ground = scene.CreateGameObject("Ground").AddComponent<engine::BoxCollider>();
        ground.SetSize({30, 1, 80});
        ground.transform().SetPosition({0, -0.5f, 25});
        std::uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < cars; ++i) {
            engine::GameObject& car = scene.CreateGameObject("Car" + std::to_string(i));
            car.transform().SetPosition(spot == Spot::Exact
                                            ? engine::Vector3(0, 0.5f, 0)
                                            : engine::Vector3(next() * 3 - 1.5f, 0.5f, next() * 3 - 1.5f));
            car.AddComponent<engine::BoxCollider>().SetSize({1, 1, 2});
            _cars.push_back(&car.transform());
        }
        for (int i = 0; i < 4; ++i) {
            AddGate({0, 0.5f, 10.0f + 10.0f * static_cast<float>(i)});
        }
        if (gateOverCrowd) {
            AddGate({0, 0.5f, 0});
        }
        engine::Physics::Of(scene).Step();  // everything in the broadphase, first entries done
    }

    // Every car moves forward, as the convoy does while it drives.
    void Drive(float distance) {
        for (engine::Transform* car : _cars) {
            car->SetPosition(car->position() + engine::Vector3(0, 0, distance));
        }
    }

    engine::Scene scene;

private:
    void AddGate(engine::Vector3 position) {
        engine::GameObject& gate = scene.CreateGameObject("Gate");
        gate.transform().SetPosition(position);
        engine::BoxCollider& collider = gate.AddComponent<engine::BoxCollider>();
        collider.SetSize({6, 2, 4});
        collider.SetIsTrigger(true);
    }

    std::vector<engine::Transform*> _cars;
};

void StandingCrowd(benchmark::State& state, Spot spot, bool gateOverCrowd) {
    Crowd crowd(static_cast<int>(state.range(0)), spot, gateOverCrowd);
    engine::Physics& physics = engine::Physics::Of(crowd.scene);
    for (auto _ : state) {
        physics.Step();
    }
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}

void DrivingCrowd(benchmark::State& state, Spot spot) {
    Crowd crowd(static_cast<int>(state.range(0)), spot, false);
    engine::Physics& physics = engine::Physics::Of(crowd.scene);
    float direction = 0.1f;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Back and forth over a short stretch, so the crowd never reaches the gates.
        if (++steps % 20 == 0) {
            direction = -direction;
        }
        crowd.Drive(direction);
        state.ResumeTiming();
        physics.Step();
    }
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}

void RaycastOverCrowd(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), Spot::Packed, false);
    const engine::Ray ray{{0, 20, 30}, glm::normalize(engine::Vector3(0, -1, 0.2f))};
    engine::RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Physics::Raycast(ray, hit));
    }
}

void CrowdSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(10)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(StandingCrowd, ExactSpot_GatesAway, Spot::Exact, false)->Apply(CrowdSizes);
BENCHMARK_CAPTURE(StandingCrowd, PackedSpot_GatesAway, Spot::Packed, false)->Apply(CrowdSizes);
BENCHMARK_CAPTURE(StandingCrowd, ExactSpot_GateOverCrowd, Spot::Exact, true)->Apply(CrowdSizes);
BENCHMARK_CAPTURE(DrivingCrowd, PackedSpot, Spot::Packed)->Apply(CrowdSizes);
BENCHMARK_CAPTURE(DrivingCrowd, ExactSpot, Spot::Exact)->Apply(CrowdSizes);
BENCHMARK(RaycastOverCrowd)->Apply(CrowdSizes);

// A convoy on the road as a level plays it: the ground, four gates and the finish, and the cars
// in three lanes from the start to the finish, all driving on every frame (the front ones come
// back to the start, so the order along the road keeps changing). A frame is the physics step
// and the pointer's ray cast that the drawing ground makes every frame.
void ConvoyOnTheRoad(benchmark::State& state) {
    engine::Scene scene;
    engine::BoxCollider& ground = scene.CreateGameObject("Ground").AddComponent<engine::BoxCollider>();
    ground.SetSize({30, 1, 70});
    ground.transform().SetPosition({0, -0.5f, 25});
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& gate = scene.CreateGameObject(i < 4 ? "Gate" : "Finish");
        gate.transform().SetPosition({0, 1.5f, 6.0f + 12.0f * static_cast<float>(i)});
        engine::BoxCollider& collider = gate.AddComponent<engine::BoxCollider>();
        collider.SetSize({8, 3, 1});
        collider.SetIsTrigger(true);
    }
    const int cars = static_cast<int>(state.range(0));
    constexpr float kStart = -8.0f;
    constexpr float kRoad = 66.0f;
    std::vector<engine::Transform*> convoy;
    for (int i = 0; i < cars; ++i) {
        engine::GameObject& car = scene.CreateGameObject("Car");
        car.transform().SetPosition({static_cast<float>(i % 3) * 2.0f - 2.0f, 0,
                                     kStart + kRoad * static_cast<float>(i) / static_cast<float>(cars)});
        engine::BoxCollider& collider = car.AddComponent<engine::BoxCollider>();
        collider.SetCenter({0, 0.685f, 0});
        collider.SetSize({1.41f, 1.37f, 2.64f});
        convoy.push_back(&car.transform());
    }
    engine::Physics& physics = engine::Physics::Of(scene);
    physics.Step();
    const engine::Ray pointer{{0, 30, -20}, glm::normalize(engine::Vector3(0.1f, -1, 0.9f))};
    engine::RaycastHit hit;
    for (auto _ : state) {
        state.PauseTiming();
        for (engine::Transform* car : convoy) {
            engine::Vector3 position = car->position() + engine::Vector3(0, 0, 0.1f);
            if (position.z > kStart + kRoad) {
                position.z -= kRoad;
            }
            car->SetPosition(position);
        }
        state.ResumeTiming();
        physics.Step();
        benchmark::DoNotOptimize(engine::Physics::Raycast(pointer, hit));
    }
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(ConvoyOnTheRoad)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A level's still objects on their own: the ground, 256 gates, 256 obstacles and 256 coins (each a
// trigger standing on the ground, as the content allows at most), and one car waiting at home,
// against the ground and the car alone. A frame is the step and the pointer's ray.
void LevelObjects(benchmark::State& state) {
    engine::Scene scene;
    engine::BoxCollider& ground = scene.CreateGameObject("Ground").AddComponent<engine::BoxCollider>();
    ground.SetSize({30, 1, 70});
    ground.transform().SetPosition({0, -0.5f, 25});
    const int each = static_cast<int>(state.range(0));
    const engine::Vector3 sizes[3] = {{6, 2, 1}, {2.5f, 1.2f, 1}, {0.8f, 0.8f, 0.2f}};
    for (int kind = 0; kind < 3; ++kind) {
        for (int i = 0; i < each; ++i) {
            engine::GameObject& object = scene.CreateGameObject("Object");
            object.transform().SetPosition(
                {-14.0f + 1.85f * static_cast<float>(i % 16), 0.5f,
                 -8.0f + 22.0f * static_cast<float>(kind) + 1.3f * static_cast<float>(i / 16)});
            engine::BoxCollider& collider = object.AddComponent<engine::BoxCollider>();
            collider.SetSize(sizes[kind]);
            collider.SetIsTrigger(true);
        }
    }
    engine::GameObject& car = scene.CreateGameObject("Car");
    car.transform().SetPosition({0, 0, -9});
    car.AddComponent<engine::BoxCollider>().SetSize({1.41f, 1.37f, 2.64f});
    engine::Physics& physics = engine::Physics::Of(scene);
    for (int i = 0; i < 40; ++i) {
        physics.Step();  // everything settled
    }
    const engine::Ray pointer{{0, 30, -20}, glm::normalize(engine::Vector3(0.1f, -1, 0.9f))};
    engine::RaycastHit hit;
    for (auto _ : state) {
        physics.Step();
        benchmark::DoNotOptimize(engine::Physics::Raycast(pointer, hit));
    }
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(LevelObjects)->Arg(0)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

// A convoy spread along a long road, no two cars within a car's length (one every 4 units in
// three lanes), all driving, with a gate every 50 units: the front cars come back to the start.
void SpreadConvoy(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    const float road = 4.0f * static_cast<float>(cars) / 3.0f + 8.0f;
    engine::Scene scene;
    engine::BoxCollider& ground = scene.CreateGameObject("Ground").AddComponent<engine::BoxCollider>();
    ground.SetSize({30, 1, road + 10.0f});
    ground.transform().SetPosition({0, -0.5f, road / 2.0f});
    for (float z = 20.0f; z < road; z += 50.0f) {
        engine::GameObject& gate = scene.CreateGameObject("Gate");
        gate.transform().SetPosition({0, 1.5f, z});
        engine::BoxCollider& collider = gate.AddComponent<engine::BoxCollider>();
        collider.SetSize({8, 3, 1});
        collider.SetIsTrigger(true);
    }
    std::vector<engine::Transform*> convoy;
    for (int i = 0; i < cars; ++i) {
        engine::GameObject& car = scene.CreateGameObject("Car");
        car.transform().SetPosition({static_cast<float>(i % 3) * 4.0f - 4.0f, 0, 4.0f * static_cast<float>(i / 3)});
        engine::BoxCollider& collider = car.AddComponent<engine::BoxCollider>();
        collider.SetCenter({0, 0.685f, 0});
        collider.SetSize({1.41f, 1.37f, 2.64f});
        convoy.push_back(&car.transform());
    }
    const auto drive = [&convoy, road] {
        for (engine::Transform* car : convoy) {
            engine::Vector3 position = car->position() + engine::Vector3(0, 0, 0.4f);
            if (position.z > road) {
                position.z -= road;
            }
            car->SetPosition(position);
        }
    };
    engine::Physics& physics = engine::Physics::Of(scene);
    // Driving long enough for the ground and every gate to settle, as a level's first seconds do.
    for (int frame = 0; frame < 120; ++frame) {
        drive();
        physics.Step();
    }
    const engine::Ray pointer{{0, 30, -20}, glm::normalize(engine::Vector3(0.1f, -1, 0.9f))};
    engine::RaycastHit hit;
    for (auto _ : state) {
        state.PauseTiming();
        drive();
        state.ResumeTiming();
        physics.Step();
        benchmark::DoNotOptimize(engine::Physics::Raycast(pointer, hit));
    }
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(SpreadConvoy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Cars that arrived stand still at the end of the road in a 3 x 3 patch, as the finish leaves
// them: they settle into the tree over the next frames, and the level then takes them all away
// in one frame. The slowest of those steps is the one reported.
void ArrivedCars(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    double slowest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<engine::Scene>();
        engine::BoxCollider& ground = scene->CreateGameObject("Ground").AddComponent<engine::BoxCollider>();
        ground.SetSize({30, 1, 70});
        ground.transform().SetPosition({0, -0.5f, 25});
        engine::GameObject& finish = scene->CreateGameObject("Finish");
        finish.transform().SetPosition({0, 2, 58});
        engine::BoxCollider& finishBox = finish.AddComponent<engine::BoxCollider>();
        finishBox.SetSize({14, 4, 2});
        finishBox.SetIsTrigger(true);
        std::uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        std::vector<engine::GameObject*> objects;
        for (int i = 0; i < cars; ++i) {
            engine::GameObject& car = scene->CreateGameObject("Car");
            car.transform().SetPosition({next() * 3 - 1.5f, 0, 60.0f + next() * 3 - 1.5f});
            car.AddComponent<engine::BoxCollider>().SetSize({1.41f, 1.37f, 2.64f});
            objects.push_back(&car);
        }
        engine::Physics& physics = engine::Physics::Of(*scene);
        const auto timed = [&] {
            const auto start = std::chrono::steady_clock::now();
            physics.Step();
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        };
        timed();
        double slowestHere = 0.0;
        for (int frame = 0; frame < 60 + cars / 64; ++frame) {
            slowestHere = std::max(slowestHere, timed());
        }
        for (engine::GameObject* car : objects) {
            scene->Destroy(*car);
        }
        const auto start = std::chrono::steady_clock::now();
        scene->Tick();
        slowestHere = std::max(
            slowestHere, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        slowest = std::max(slowest, slowestHere);
        state.SetIterationTime(slowestHere / 1000.0);
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(ArrivedCars)->Arg(2000)->Arg(10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// A gate adding a crowd of cars in one frame: their colliders join, and the next step takes them in.
void SpawnCars(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<engine::Scene>();
        {
            engine::BoxCollider& ground = scene->CreateGameObject("Ground").AddComponent<engine::BoxCollider>();
            ground.SetSize({30, 1, 70});
            engine::BoxCollider& gate = scene->CreateGameObject("Gate").AddComponent<engine::BoxCollider>();
            gate.SetSize({8, 3, 1});
            gate.SetIsTrigger(true);
        }
        engine::Physics& physics = engine::Physics::Of(*scene);
        physics.Step();
        std::vector<engine::GameObject*> objects;
        for (int i = 0; i < cars; ++i) {
            engine::GameObject& car = scene->CreateGameObject("Car");
            car.transform().SetPosition({static_cast<float>(i % 3) * 2.0f - 2.0f, 0, static_cast<float>(i) * 0.01f});
            objects.push_back(&car);
        }
        state.ResumeTiming();
        for (engine::GameObject* car : objects) {
            car->AddComponent<engine::BoxCollider>().SetSize({1.41f, 1.37f, 2.64f});
        }
        physics.Step();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(SpawnCars)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
