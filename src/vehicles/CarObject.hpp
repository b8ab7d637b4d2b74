// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ray.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/GameState.hpp"
#include "model/IIndexer.hpp"
#include "vehicles/CarObjectSituation.hpp"
#include "vehicles/CarObjectStates.hpp"
#include "vehicles/PathNode.hpp"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Sketchway {

class Ground;

// The leader car's route component: turns the stroke that starts on the car into route nodes
// with a ribbon along them, and then drives the car node by node, publishing the convoy's speed.
class CarObject final : public engine::Component, public Pellworth::IIndexer {
public:
    struct ctx {
        std::shared_ptr<engine::IReactiveProperty<Pellworth::GameState>> gameState;
        std::shared_ptr<Tamber::Reactive::ReactiveTrigger> startMoving;
        std::shared_ptr<engine::ReactiveProperty<float>> speed;
        std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<NodeList>>> nodes;
        std::shared_ptr<engine::ReactiveProperty<bool>> isfinished;
        std::shared_ptr<engine::ReactiveProperty<bool>> _drowing;
    };

    // The collider size the car drives with once it has set off.
    static constexpr engine::Vector3 kDrivingColliderSize{1.41f, 1.37f, 2.64f};
    // The published speed once the car has finished, so the followers roll in after it.
    static constexpr float kFinishedSpeed = 0.35f;

    void SetMain(const ctx& context);

    // Saves the car's current pose as the pose a cleared route returns it to.
    void FixeCurrentPosition();
    // Removes the drawn route (markers and ribbon) and puts the car back on its start pose.
    void Clear();

    // The pointer ray against the car's own collider.
    bool isRayHit();
    bool isRayHit(const engine::Ray& ray, engine::RaycastHit& hit);
    // True when the first collider the ray meets is the ground or this car.
    bool isRayHitInObstacleSupport(const engine::Ray& ray, engine::RaycastHit& hit, float maxDistance);

    // Is the segment from the last node to `point` drawable?
    bool hitPointIsValid(engine::Vector3 point);
    bool candidatePointIsValid(engine::Vector3 candidate);

    // Ribbon pieces: a quad between two route points, and the filler closing a bend.
    void drawSkid(const std::shared_ptr<PathNode>& start, const std::shared_ptr<PathNode>& end);
    void drawSkid(engine::Vector3 start, engine::Vector3 end);
    void drawSoftenSkid(engine::Vector3 direction, const std::array<engine::Vector3, 4>& vertices);

    int GetIndex() const override { return currentIndex; }

    CarObjectStates state() const noexcept { return currentState; }
    const NodeList& ownNodes() const noexcept { return nodes; }
    const std::vector<engine::Ref<engine::GameObject>>& ribbon() const noexcept { return lines; }
    bool holdsLock() const noexcept { return lockCanvas; }
    float topSpeed() const noexcept { return speed; }
    // The crash takes the car's top speed away.
    void SetTopSpeed(float value) noexcept { speed = value; }
    // Has driven off from where it stood; false until the first route sets it moving.
    bool setOff() const noexcept { return started; }
    // Stands where the level put it, and no stroke has begun on it yet.
    bool awaitsFirstStroke() const noexcept { return !started && currentState == CarObjectStates::Start; }
    // Set off, drove its whole route and stands waiting for more: not crashed (a crash takes the
    // top speed away), not finished, and no new stroke under way.
    bool waitsForRoute() const noexcept {
        return started && currentState == CarObjectStates::Start && !isMoving && speed > 0.0f &&
               !(_ctx.isfinished && _ctx.isfinished->Value());
    }

    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class Ground;

    void Init();
    void draw();
    // Where the ray meets the ground, unless an obstacle hides that point from the ray's origin.
    std::optional<engine::Vector3> groundPointUnder(const engine::Ray& ray);
    void addNode(engine::Vector3 point);
    bool pointerRay(engine::Ray& ray) const;
    // Driving half.
    void Moving();
    void move(engine::Vector3 target, float targetRadios);
    float getSpeed();
    void calculateBendAngle(int index);
    engine::GameObject& CreateRibbonPiece(const char* name, std::vector<engine::Vector3> vertices,
                                          std::vector<std::uint32_t> triangles);

    // Driving settings.
    float speed = 1.0f;
    float turnStrength = 1.0f;
    float height = 1.0f;
    float targetHitDistance = 0.001f;
    bool enableSpeedController = true;
    float steerAngleThreshold = 5.0f;
    float limitedSpeed = 0.1f;
    // Drawing settings.
    bool obstacleSupport = true;
    bool showBrush = true;
    std::shared_ptr<const engine::Template> brush;
    float brushSize = 0.01f;
    float brushExplanationDistance = 0.1f;
    bool showHelpeLines = true;
    // Ribbon settings.
    bool showLine = true;
    float lineWidth = 0.1f;
    float lineHeight = 0.01f;
    engine::Material material;

    CarObjectStates currentState = CarObjectStates::Start;
    float bendAngle = 0.0f;
    int currentIndex = 0;
    bool isMoving = false;
    engine::Vector3 targetPosition{0.0f};
    bool started = false;
    float deltaSpeed = 0.0f;
    ctx _ctx;
    NodeList nodes;
    std::vector<engine::Ref<engine::GameObject>> lines;
    std::array<engine::Vector3, 2> lastSkidPoint{engine::Vector3(0.0f), engine::Vector3(0.0f)};
    engine::Ref<engine::LineRenderer> helperLine;
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<Ground> canvas;
    bool lockCanvas = false;
    // The ground point behind the car where this press met it: the route's first node.
    std::optional<engine::Vector3> pressPoint;
    float deltaTime = 0.0f;
    CarObjectSituation startSituatuin;
};

}  // namespace Sketchway
