// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/scene/CameraRig.hpp"
#include "engine/scene/Component.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "game/GroundView.hpp"
#include "model/CarList.hpp"
#include "model/GameState.hpp"
#include "model/Level.hpp"
#include "vehicles/CarObject.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace Pellworth {

// The level camera's view: tells the camera rig on its own object what to show. While a route can
// be drawn it frames the whole level, turned so that it fills the window's shape best with the
// home towards the bottom and the finish towards the top as far as that allows; while the convoy
// drives it follows the leader, keeping the finish's count in view and, for a moment, the cars a
// gate added or removed; at the finish it frames the arriving cars; on a crash it holds on the
// wreck with a shake. Nothing it must show sits under the heads-up display's top bar.
class CameraView final : public engine::Component {
public:
    struct ctx {
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
        // Where the home and the finish stand: they set which way the level is seen.
        std::shared_ptr<const Pellworth::Level> Level;
        // The leader car announces its route component here when it is spawned.
        std::shared_ptr<AddCarEvent> AddCar;
        // Fires when the leader car crashes.
        std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> crash;
        // The convoy as it stands, leader first, or none before the level is built.
        std::function<const CarList*()> convoy;
    };

    void SetMain(const ctx& context);

    const engine::Ref<engine::CameraRig>& rig() const noexcept { return vcam; }
    // The ground direction from the home towards the finish, and its angle about y in degrees.
    engine::Vector3 levelForward() const;
    float levelYaw() const;
    // The ground direction the camera faces (up the screen), chosen for the level and the window's
    // shape, and its angle about y in degrees.
    engine::Vector3 viewForward() const;
    float viewYaw() const;
    // Where the finish's count label hangs.
    engine::Vector3 finishLabel() const;

    // "roadWidth": how wide the drawable road is, all of which the drawing view keeps on screen;
    // "behindLeader", "beyondFinish", "aboveFinish": how much room the drawing view leaves around
    // the leader car and the finish arch; "arrivalReach": how far before the finish the arrival
    // view still looks for cars; "topBar": how many canvas units the heads-up display's top bar
    // covers; "turnCost": how much closer a view turned away from the home-to-finish direction
    // must come to be chosen (0.35: a quarter turn must be 35 % closer); "showChangedFor": how many
    // seconds the follow view keeps the cars a gate added or removed in sight.
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Direct();
    void ChooseYaw();
    void WatchConvoy();
    bool Arrived(engine::Vector3 leaderPosition) const;
    std::vector<engine::Vector3> LevelPoints(engine::Vector3 forward) const;
    std::vector<engine::Vector3> DrawingPoints(engine::Vector3 leader) const;
    std::vector<engine::Vector3> FollowPoints(engine::Vector3 leader) const;
    std::vector<engine::Vector3> ArrivalPoints() const;

    // A car a gate added (followed while it lives) or removed (seen where it burns), until `until`.
    struct ChangedCar {
        engine::Ref<engine::Transform> car;
        engine::Vector3 lastSeen{0.0f};
        float until = 0.0f;
    };

    ctx _ctx;
    engine::Ref<engine::CameraRig> vcam;
    engine::Ref<Sketchway::CarObject> leader;
    std::vector<engine::Subscription> _subscriptions;
    bool crashed = false;
    bool shakePending = false;
    bool arrived = false;
    float chosenYaw = 0.0f;
    float chosenForAspect = 0.0f;  // 0: not chosen yet
    float clock = 0.0f;
    std::vector<engine::Ref<engine::Transform>> convoySeen;
    std::vector<ChangedCar> changed;
    engine::Vector3 approach{0.0f};  // where the leader came from, as the finish sees it
    engine::Vector3 leaderLast{0.0f};
    engine::Vector3 leaderVelocity{0.0f};
    bool leaderSeen = false;

    float roadWidth = 30.0f;
    float behindLeader = 4.5f;
    float beyondFinish = 2.0f;
    float aboveFinish = 7.0f;
    float arrivalReach = 20.0f;
    float topBar = 230.0f;
    float turnCost = 0.35f;
    float showChangedFor = 1.5f;
};

}  // namespace Pellworth
