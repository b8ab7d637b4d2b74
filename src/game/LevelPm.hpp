// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/rx/IReactiveProperty.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/Task.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/BaseDisposable.hpp"
#include "framework/ReactiveEvent.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "game/GroundView.hpp"
#include "model/CarList.hpp"
#include "model/CnavasTextObject.hpp"
#include "model/GameState.hpp"
#include "model/IContent.hpp"
#include "model/Level.hpp"
#include "model/LevelOutcome.hpp"
#include "vehicles/FollowerCrowd.hpp"
#include "vehicles/PathNode.hpp"

#include <memory>
#include <optional>

namespace Pellworth {

// The presenter of one level: spawns everything the level holds, owns the values through which the
// cars, gates and finish talk to each other, releases the followers when the leader sets off, and
// applies the gates' arithmetic and the finish's count.
class LevelPm final : public Tamber::Framework::BaseDisposable {
public:
    struct ctx {
        std::shared_ptr<IContent> content;
        std::shared_ptr<engine::IReactiveProperty<GameState>> gameState;
        std::shared_ptr<const Pellworth::Level> Level;
        std::shared_ptr<engine::IReactiveProperty<int>> levelIndex;
        std::shared_ptr<engine::ReactiveProperty<int>> levelCounter;
        std::shared_ptr<engine::ReactiveProperty<int>> shopCurrencyAmount;
        std::shared_ptr<Tamber::Reactive::ReactiveEvent<CnavasTextObject>> showCanvasText;
        std::shared_ptr<AddCarEvent> AddCar;
        std::shared_ptr<engine::ReactiveProperty<int>> carsCount;
        engine::Ref<engine::Transform> canvas;
        std::shared_ptr<engine::ReactiveProperty<bool>> _drowing;
        // The heads-up display's coin amount, where a taken coin flies to; none: the coin just goes.
        engine::Ref<engine::RectTransform> coinCounter{};
    };

    using CarsProperty = engine::ReactiveProperty<std::shared_ptr<CarList>>;
    using NodesProperty = engine::ReactiveProperty<std::shared_ptr<Sketchway::NodeList>>;
    using TransformProperty = engine::ReactiveProperty<engine::Ref<engine::Transform>>;
    using Trigger = Tamber::Reactive::ReactiveTrigger;

    explicit LevelPm(const ctx& context);

    // The convoy as it stands, leader first; for outside watchers such as the headless trace.
    const CarList& convoy() const noexcept { return *cars->Value(); }
    // Fires with a gate's record each time the gate changes the count, after the count has changed;
    // for watchers such as the headless trace.
    std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveEvent<std::shared_ptr<const CountChangerObj>>> gateCounted()
        const noexcept {
        return manipulateCarsCount;
    }
    // Fires when the leader car crashes; for watchers such as the camera.
    std::shared_ptr<Tamber::Reactive::IReadOnlyReactiveTrigger> crashed() const noexcept { return crash; }
    // The count trail so far and, once the level is lost, why, set before the state turns to
    // GAMEOVER; for the result panel and the trace.
    const LevelOutcome& outcome() const noexcept { return _outcome->Value(); }
    // True while the leader, set off and neither crashed nor finished, has driven its whole route
    // and waits for more of it.
    bool leaderWaitsForRoute() const;
    // The level being played; for watchers such as the route hint.
    const Pellworth::Level& level() const noexcept { return *_ctx.Level; }

private:
    void SpawnHome();
    void SpawnCar();
    void SpawnFinish();
    void SpawnChangers();
    void SpawnObstacles();
    void SpawnCoins();
    void SpawnStartCloneCars();
    void SpawnCloneCar(bool atHome);
    // False, with one log line per level, once the convoy holds as many cars as a level may spawn.
    bool MaySpawnAnotherCar();
    // Puts up to a frame's share of the followers a gate added on the road; the rest follow in
    // the next frames.
    void SpawnWaitingFollowers();
    engine::Task SpawnWaitingFollowersOverFrames();
    void SpawnOneFrameOfFollowers();

    engine::Task AlternatelyGo();
    void ReleaseFollower(std::size_t index) const;
    void AllignCars();
    void ManipulateCars(const std::shared_ptr<const CountChangerObj>& info);
    void FinishingCars();

    ctx _ctx;
    std::shared_ptr<Tamber::Reactive::ReactiveEvent<std::shared_ptr<const CountChangerObj>>> manipulateCarsCount;
    std::shared_ptr<CarsProperty> cars;
    std::shared_ptr<engine::ReactiveProperty<float>> speed;
    std::shared_ptr<NodesProperty> nodes;
    std::shared_ptr<TransformProperty> previousCar;
    int finCounter = 0;
    std::shared_ptr<Trigger> carAtFinish;
    std::shared_ptr<Trigger> startMoving;
    std::shared_ptr<Trigger> crash;
    std::shared_ptr<TransformProperty> home;
    std::shared_ptr<FollowerCrowd> followers;
    bool inverse = false;
    bool _capReported = false;
    // Followers a gate added that are not on the road yet. A gate that adds thousands spreads
    // them over a few frames so that no frame stalls; the count is exact from the gate's frame on.
    static constexpr long long kFollowersPerFrame = 1000;
    long long _waitingFollowers = 0;
    bool _spawningOverFrames = false;
    std::shared_ptr<engine::ReactiveProperty<LevelOutcome>> _outcome;
    std::shared_ptr<engine::ReactiveProperty<std::optional<ObstacleType>>> _hitting;
};

}  // namespace Pellworth
