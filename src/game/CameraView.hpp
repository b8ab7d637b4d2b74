#pragma once

#include "app/GameState.hpp"
#include "app/Level.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/scene/CameraRig.hpp"
#include "engine/scene/Component.hpp"
#include "framework/IReadOnlyReactiveTrigger.hpp"
#include "game/GroundView.hpp"
#include "vehicles/CarList.hpp"
#include "vehicles/CarObject.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace Pellworth {

// The level camera's view: tells the camera rig on its own object what to show. While a route can
// be drawn it frames the road from the leader car to the finish, home at the bottom of the screen
// and finish at the top; while the convoy drives it follows the leader; at the finish it frames
// the arriving cars; on a crash it holds on the wreck with a shake.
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

    // "roadWidth": how wide the drawable road is, all of which the drawing view keeps on screen;
    // "behindLeader", "beyondFinish", "aboveFinish": how much room the drawing view leaves around
    // the leader car and the finish arch; "arrivalReach": how far before the finish the arrival
    // view still looks for cars.
    void Deserialize(engine::SettingsReader& settings) override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Direct();
    std::vector<engine::Vector3> DrawingPoints(engine::Vector3 leader) const;
    std::vector<engine::Vector3> ArrivalPoints() const;

    ctx _ctx;
    engine::Ref<engine::CameraRig> vcam;
    engine::Ref<Sketchway::CarObject> leader;
    std::vector<engine::Subscription> _subscriptions;
    bool crashed = false;
    bool shakePending = false;

    float roadWidth = 30.0f;
    float behindLeader = 4.5f;
    float beyondFinish = 2.0f;
    float aboveFinish = 7.0f;
    float arrivalReach = 20.0f;
};

}  // namespace Pellworth
