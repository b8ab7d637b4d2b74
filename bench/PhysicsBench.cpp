// Time per physics step with crowds of cars, the case the broadphase set-up exists for: cars never
// pair with cars, so only what touches a trigger costs a test.
#include "engine/core/Math.hpp"
#include "engine/core/Ray.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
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

}  // namespace

BENCHMARK_MAIN();
