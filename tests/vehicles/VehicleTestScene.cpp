// SPDX-License-Identifier: MIT
#include "vehicles/VehicleTestScene.hpp"

#include "engine/core/Json.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "run/GameComponents.hpp"

namespace Pellworth::test {

// Builds a small level for the vehicle tests and plays a finger on it. The constructor registers
// the components, connects the scripted input, and makes the camera and the ground; templates are
// parsed from JSON text with a slot for extra settings. Cars made here share one set of reactive
// values, so a change to one of them reaches every car that was given it. Finger calls project a
// world point through the camera, set the input and then run a frame, so their effects can be read
// as soon as they return.
VehicleTestScene::VehicleTestScene(const std::string& groundSettings) {
    // Must come before the first Parse, which looks up component types such as Ground and
    // CarObject in this registry.
    RegisterGameComponents(_scene.componentRegistry());
    _scene.input().SetSource(_fingers);

    engine::GameObject& eye = _scene.CreateGameObject("Camera");
    // The view centre meets the ground near z = 3: 14.4 above it, at 40 degrees down, the ray
    // travels about 17 forward from z = -14.
    eye.transform().SetPositionAndRotation({0.0f, 14.0f, -14.0f}, engine::Euler(40.0f, 0.0f, 0.0f));
    _camera = &eye.AddComponent<engine::Camera>();

    engine::GameObject& ground = engine::Instantiate(*GroundTemplate(groundSettings));
    // A plain pointer to a component the scene owns, so ground() is valid only until a test
    // destroys that object.
    _ground = ground.GetComponent<Sketchway::Ground>();
    // Cars announced through addCar are registered with the ground as well. The callback uses
    // this, so its subscription is held in the last declared member, which is destroyed before the
    // scene.
    _subscriptions.push_back(
        addCar->SubscribeWithSkip([this](const engine::Ref<Sketchway::CarObject>& car) { _ground->AddCar(car); }));
}

std::shared_ptr<const engine::Template> VehicleTestScene::Parse(const std::string& json) {
    return engine::Template::Parse(engine::Json::Parse(json), "test.json", _scene.componentRegistry());
}

// The box gives the field its limits: a centre at y = -0.9 and height 1 put the top at -0.4, which
// is kGroundTop, and z = 25 with length 70 covers -10 to 60. The settings are pasted right after
// the gizmo value, so a text that is not empty has to begin with a comma.
std::shared_ptr<const engine::Template> VehicleTestScene::GroundTemplate(const std::string& groundSettings) {
    return Parse(R"({"name": "Ground", "layer": "Ground", "position": [0, -0.9, 25],
        "components": [{"type": "BoxCollider", "size": [30, 1, 70]},
                       {"type": "Ground", "gizmo": "gizmo")" +
                 groundSettings + R"(}],
        "children": [{"name": "gizmo", "layer": "IgnoreRaycast",
                      "children": [{"name": "trail", "active": false}]}]})");
}

// The box runs from 0 to 1 above the car's origin, 2 wide and 3 long. The names given to CarView
// must match the children below, and the extra settings land in CarObject, not in the view.
std::shared_ptr<const engine::Template> VehicleTestScene::CarTemplate(const std::string& routeSettings) {
    return Parse(R"({"name": "Car",
        "components": [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 3]},
                       {"type": "CarObject", "brushExplanationDistance": 0.5, "height": 0)" +
                 routeSettings + R"(},
                       {"type": "CarView", "fireFx": "Fire", "spawnFX": "Arrival"}],
        "children": [{"name": "Skin", "components": [{"type": "Animator"}]},
                     {"name": "Fire", "active": false},
                     {"name": "Arrival", "active": false}]})");
}

// Here the extra settings go to CloneCarView. Its two effect names match the effects of the
// particle systems on the car itself, and both of those stay quiet until started.
std::shared_ptr<const engine::Template> VehicleTestScene::CloneCarTemplate(const std::string& viewSettings) {
    return Parse(R"({"name": "CloneCar", "layer": "IgnoreRaycast",
        "components": [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1.4, 1, 2.6]},
                       {"type": "CloneCarView", "height": 0, "fireEffect": "fire", "spawnEffect": "puff")" +
                 viewSettings + R"(},
                       {"type": "ParticleSystem", "effect": "fire", "loop": true, "playOnAwake": false},
                       {"type": "ParticleSystem", "effect": "puff", "playOnAwake": false}],
        "children": [{"name": "Skin", "components": [{"type": "Animator"}]},
                     {"name": "Husk", "active": false, "components": [{"type": "Animator"}]},
                     {"name": "FinishBody", "active": false, "components": [{"type": "Animator"}]}]})");
}

// Copies the shared pointers, not the values, so a test that later sets speed or fires crash
// reaches the car made from this context. Designated initializers have to follow the order in
// which ctx declares its fields.
CarEntity::ctx VehicleTestScene::LeaderContext(std::shared_ptr<const engine::Template> view, bool inverce) const {
    return CarEntity::ctx{.gameState = gameState,
                          .view = std::move(view),
                          .counterUIView = nullptr,
                          .AddCar = addCar,
                          .startCarCount = 1,
                          .carsCount = carsCount,
                          .canvas = nullptr,
                          .cars = cars,
                          .speed = speed,
                          .nodes = nodes,
                          .previousCar = previousCar,
                          .startMoving = startMoving,
                          .crash = crash,
                          .home = home,
                          .inverce = inverce,
                          ._drowing = _drowing};
}

// Registers the car by calling the ground directly; addCar is not fired, so the subscription from
// the constructor plays no part. Every car added this way gets the same startMoving, speed and
// nodes.
Sketchway::CarObject& VehicleTestScene::AddCar(engine::Vector3 position, const std::string& routeSettings) {
    engine::GameObject& object = engine::Instantiate(*CarTemplate(routeSettings), position, engine::IdentityRotation());
    auto& car = *object.GetComponent<Sketchway::CarObject>();
    _ground->AddCar(&car);
    car.SetMain(Sketchway::CarObject::ctx{.gameState = gameState,
                                          .startMoving = startMoving,
                                          .speed = speed,
                                          .nodes = nodes,
                                          .isfinished = isfinished,
                                          ._drowing = _drowing});
    return car;
}

// The position is the middle of the box, so a box 2 high stands on the ground when its centre is
// at y = 0.6.
engine::GameObject& VehicleTestScene::AddBox(const std::string& name, engine::Vector3 centre, engine::Vector3 size,
                                             engine::Layer layer) {
    engine::GameObject& box = _scene.CreateGameObject(name);
    box.SetLayer(layer);
    box.transform().SetPosition(centre);
    box.AddComponent<engine::BoxCollider>().SetSize(size);
    return box;
}

// Drops the depth, as a finger has only a place on the screen. A press therefore goes to whatever
// the pointer meets along that line of sight, which may be nearer than the point given.
engine::Vector2 VehicleTestScene::ScreenPoint(engine::Vector3 world) const {
    const engine::Vector3 screen = _camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

void VehicleTestScene::Press(engine::Vector3 world) {
    _fingers->Press(0, ScreenPoint(world));
    Tick();
}

void VehicleTestScene::MoveTo(engine::Vector3 world) {
    _fingers->Move(0, ScreenPoint(world));
    Tick();
}

// Lifts finger 0, the same one that Press and MoveTo use, wherever it was last.
void VehicleTestScene::Release() {
    _fingers->Release(0);
    Tick();
}

// Zero or a negative count runs no frame.
void VehicleTestScene::Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        _scene.Tick();
    }
}

// Takes three frames plus one for each point, so a single point makes 4. With no points it is a
// press held for two frames and then lifted.
void VehicleTestScene::Stroke(engine::Vector3 from, const std::vector<engine::Vector3>& points) {
    Press(from);
    Tick();
    for (const engine::Vector3& point : points) {
        MoveTo(point);
    }
    Release();
}

}  // namespace Pellworth::test
