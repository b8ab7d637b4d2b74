// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IDisposable.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/Task.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/IFinisher.hpp"
#include "model/IIndexer.hpp"
#include "model/IMathAction.hpp"
#include "vehicles/FollowerCrowd.hpp"
#include "vehicles/PathNode.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace Pellworth {

// A follower car: drives the leader's route at the speed the leader publishes, stretched or
// shortened to keep its distance to the car ahead; spins out after a crash and burns away when a
// gate takes it from the convoy.
class CloneCarView final : public engine::Component, public IFinisher, public IMathAction, public IIndexer {
public:
    struct Ctx {
        std::shared_ptr<FollowerCrowd> Crowd;
        // Disposed once the car has burnt away: the owner ends the car there.
        engine::IDisposable* Owner = nullptr;
        bool Athome = false;
    };

    static constexpr const char* kBounceParameter = "bounce";
    static constexpr const char* kAppearTrigger = "appear";
    static constexpr const char* kBurnTrigger = "burn";
    static constexpr const char* kArriveTrigger = "arrive";
    // Distances to the car ahead that stretch or shorten the pace.
    static constexpr float kFarGap = 3.5f;
    static constexpr float kNearGap = 3.0f;
    static constexpr float kFarFactor = 1.2f;
    static constexpr float kNearFactor = 0.3f;
    // How much road behind the car that joined last a car added at a gate is put.
    static constexpr float kSpawnDistance = 4.0f;
    static constexpr float kSlideSeconds = 0.25f;
    static constexpr float kSlideSpeed = 8.0f;
    static constexpr int kDeleteMilliseconds = 1500;
    // The cosine within which a car counts as facing where it drives (about 0.03 degrees).
    static constexpr float kFacing = 1.0f - 1e-7f;

    // Also dresses the car as a follower of the chosen car, and again whenever the garage
    // chooses another.
    void SetMain(const Ctx& context);
    // The owner is going away first: nothing is called back when the car has burnt away.
    void ForgetOwner() noexcept { _ctx.Owner = nullptr; }

    // Sends a waiting home car off: a short slide towards the route's first node, then it drives.
    void ReadyToGo();
    int GetIndex() const override { return currentIndex; }
    // The car reached the finish: it turns invisible with the arrival effect and drives on.
    void Finish() override;
    // Obstacles leave followers alone.
    void Crash() override {}
    // The leader crashed: the car spins out and rolls to a stop.
    void CrashReaction();
    // Takes the car out of the convoy: it burns, stops touching anything and is removed 1.5 s later.
    void Delete() override;
    // Shows a car's stand-in body hopping once into the finish (the leader's and the followers').
    static void BounceIn(const engine::Ref<engine::GameObject>& body);

    bool CanMove() const noexcept { return canMove; }
    bool Crashed() const noexcept { return crashed; }
    const engine::Ref<engine::Transform>& carAhead() const noexcept { return prevCar; }

    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void JoinRoute();
    void Moving();
    void Move(engine::Vector3 target, float targetRadios);
    void ShowHusk();
    engine::Task ReadyToGoRoutine();
    engine::Task CrashRoutine();
    engine::Task DeleteRoutine();
    const Sketchway::NodeList* RouteNodes() const;
    void PlayEffect(const std::string* effect);
    void ReadEffect(engine::SettingsReader& settings, std::string_view key, const std::string*& effect);

    Ctx _ctx;
    bool isMoving = false;
    bool canMove = false;
    bool alive = false;
    int currentIndex = 0;
    float height = 1.0f;
    engine::Vector3 targetPosition{0.0f};
    float turnStrength = 1.0f;
    float targetHitDistance = 0.001f;
    engine::Ref<engine::Transform> prevCar;
    bool crashed = false;
    float crashedSpeed = 0.02f;
    float countDown = 0.0f;
    engine::Ref<engine::GameObject> skin;
    // The car's own particle systems are told apart by their effects: the fire it burns with and
    // the puff it appears and arrives with. Looked up when played, so a car holds two pointers
    // instead of two objects.
    const std::string* fireEffect = nullptr;
    const std::string* spawnEffect = nullptr;
    engine::Ref<engine::GameObject> husk;
    // The husk's paint, used when the husk is the body itself: the body is repainted instead of
    // swapped for a second one, which saves every follower an object it rarely shows.
    engine::Vector4 huskColor{1.0f, 0.55f, 0.15f, 1.0f};
    engine::Vector4 huskEmissive{0.85f, 0.35f, 0.05f, 1.0f};
    engine::Ref<engine::GameObject> finishBody;
    engine::Subscription _chosenCar;
};

}  // namespace Pellworth
