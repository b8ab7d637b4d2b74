// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/input/ScriptInputSource.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Template.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "game/GroundView.hpp"
#include "model/CarList.hpp"
#include "model/GameState.hpp"
#include "vehicles/CarEntity.hpp"
#include "vehicles/CarObject.hpp"
#include "vehicles/FollowerCrowd.hpp"
#include "vehicles/Ground.hpp"
#include "vehicles/PathNode.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Pellworth::test {

// A headless level in miniature: the level camera, a ground that covers x -15..15 and z -10..60
// with its top at y = -0.4, scripted fingers, and the values a level shares with its cars. Cars
// and obstacles are added by each test.
class VehicleTestScene {
public:
    static constexpr float kGroundTop = -0.4f;

    // `groundSettings` adds settings to the ground's Ground component, as `, "syncMode": true`.
    explicit VehicleTestScene(const std::string& groundSettings = "");
    virtual ~VehicleTestScene() = default;
    VehicleTestScene(const VehicleTestScene&) = delete;
    VehicleTestScene& operator=(const VehicleTestScene&) = delete;

    engine::Scene& scene() { return _scene; }
    engine::ScriptInputSource& fingers() { return *_fingers; }
    engine::Camera& camera() { return *_camera; }
    Sketchway::Ground& ground() { return *_ground; }

    // A template from JSON, with the game's components.
    std::shared_ptr<const engine::Template> Parse(const std::string& json);
    // The ground template with other settings of its Ground component.
    std::shared_ptr<const engine::Template> GroundTemplate(const std::string& groundSettings = "");
    // A leader car template: collider, route component (with these extra settings) and view.
    std::shared_ptr<const engine::Template> CarTemplate(const std::string& routeSettings = "");
    std::shared_ptr<const engine::Template> CloneCarTemplate(const std::string& viewSettings = "");

    // What a leader car of this template is handed: the scene's shared values, no count label.
    CarEntity::ctx LeaderContext(std::shared_ptr<const engine::Template> view, bool inverce = false) const;
    // A leader car standing on the ground, registered with it and given the level's values.
    Sketchway::CarObject& AddCar(engine::Vector3 position, const std::string& routeSettings = "");
    // A box of the given layer standing on the ground.
    engine::GameObject& AddBox(const std::string& name, engine::Vector3 centre, engine::Vector3 size,
                               engine::Layer layer);

    // Where a point on the ground shows on the screen.
    engine::Vector2 ScreenPoint(engine::Vector3 world) const;
    engine::Vector3 OnGround(float x, float z) const { return {x, kGroundTop, z}; }

    // One frame each: press on the point, move through the points, then lift.
    void Press(engine::Vector3 world);
    void MoveTo(engine::Vector3 world);
    void Release();
    void Tick(int frames = 1);
    // Press on `from` (two frames, so the first node is made), move through `points` one per
    // frame, and lift.
    void Stroke(engine::Vector3 from, const std::vector<engine::Vector3>& points);

    using Trigger = std::shared_ptr<Tamber::Reactive::ReactiveTrigger>;
    std::shared_ptr<engine::ReactiveProperty<GameState>> gameState =
        std::make_shared<engine::ReactiveProperty<GameState>>(GameState::PLAY);
    Trigger startMoving = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    Trigger crash = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    std::shared_ptr<engine::ReactiveProperty<float>> speed = std::make_shared<engine::ReactiveProperty<float>>(0.0f);
    std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<Sketchway::NodeList>>> nodes =
        std::make_shared<engine::ReactiveProperty<std::shared_ptr<Sketchway::NodeList>>>(
            std::make_shared<Sketchway::NodeList>());
    std::shared_ptr<engine::ReactiveProperty<bool>> isfinished =
        std::make_shared<engine::ReactiveProperty<bool>>(false);
    std::shared_ptr<engine::ReactiveProperty<bool>> _drowing = std::make_shared<engine::ReactiveProperty<bool>>(false);
    std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<CarList>>> cars =
        std::make_shared<engine::ReactiveProperty<std::shared_ptr<CarList>>>(std::make_shared<CarList>());
    std::shared_ptr<engine::ReactiveProperty<engine::Ref<engine::Transform>>> previousCar =
        std::make_shared<engine::ReactiveProperty<engine::Ref<engine::Transform>>>();
    std::shared_ptr<engine::ReactiveProperty<engine::Ref<engine::Transform>>> home =
        std::make_shared<engine::ReactiveProperty<engine::Ref<engine::Transform>>>();
    std::shared_ptr<AddCarEvent> addCar = std::make_shared<AddCarEvent>();
    std::shared_ptr<engine::ReactiveProperty<int>> carsCount = std::make_shared<engine::ReactiveProperty<int>>(1);
    std::shared_ptr<FollowerCrowd> crowd = std::make_shared<FollowerCrowd>(
        FollowerCrowd::Ctx{.previousCar = previousCar, .speed = speed, .nodes = nodes, .crash = crash});

private:
    engine::Scene _scene;
    std::shared_ptr<engine::ScriptInputSource> _fingers = std::make_shared<engine::ScriptInputSource>();
    engine::Camera* _camera = nullptr;
    Sketchway::Ground* _ground = nullptr;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace Pellworth::test
