// SPDX-License-Identifier: MIT
#include "game/LevelPm.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Awaitables.hpp"
#include "game/ConvoyFormation.hpp"
#include "game/FinishEntity.hpp"
#include "model/CarCountArithmetic.hpp"
#include "model/IMathAction.hpp"
#include "track/CoinsEntity.hpp"
#include "track/CountChangerEntity.hpp"
#include "track/HomeEntity.hpp"
#include "track/ObstacleEntity.hpp"
#include "vehicles/CarEntity.hpp"
#include "vehicles/CarObject.hpp"
#include "vehicles/CloneCarEntity.hpp"
#include "vehicles/CloneCarView.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace Pellworth {

// Builds a whole level in its constructor, then reacts to three events its parts raise: a gate's
// arithmetic, the leader setting off and a car reaching the finish. The parts are linked through
// the shared properties and triggers created first; followers takes four of them, so it must stay
// declared after previousCar, speed, nodes and crash. carsCount holds the exact count, while the
// cars list plus _waitingFollowers holds the cars shown or due, which the content's cap can keep
// lower. Entry 0 of the list is the leader, and gates add and remove behind it.
LevelPm::LevelPm(const ctx& context)
    : _ctx(context),
      manipulateCarsCount(std::make_shared<Tamber::Reactive::ReactiveEvent<std::shared_ptr<const CountChangerObj>>>()),
      cars(std::make_shared<CarsProperty>(std::make_shared<CarList>())),
      speed(std::make_shared<engine::ReactiveProperty<float>>(0.0f)),
      nodes(std::make_shared<NodesProperty>(std::make_shared<Sketchway::NodeList>())),
      previousCar(std::make_shared<TransformProperty>()),
      carAtFinish(std::make_shared<Trigger>()),
      startMoving(std::make_shared<Trigger>()),
      crash(std::make_shared<Trigger>()),
      home(std::make_shared<TransformProperty>()),
      followers(std::make_shared<FollowerCrowd>(
          FollowerCrowd::Ctx{.previousCar = previousCar, .speed = speed, .nodes = nodes, .crash = crash})),
      _outcome(std::make_shared<engine::ReactiveProperty<LevelOutcome>>()),
      _hitting(std::make_shared<engine::ReactiveProperty<std::optional<ObstacleType>>>()) {
    // True when the road runs towards smaller z: a home at z 10 with a finish at z -40 gives true,
    // equal values give false. It must be known before SpawnCar, which passes it on.
    inverse = _ctx.Level->homePosition.z > _ctx.Level->finishPosition.z;

    // The home first: the leader car is placed at it.
    SpawnHome();
    // The leader goes in before any follower, since removal, release and the route check all take
    // entry 0 for it.
    SpawnCar();
    SpawnFinish();
    if (!_ctx.Level->_countChangers.empty()) {
        SpawnChangers();
    }
    if (!_ctx.Level->_obstacles.empty()) {
        SpawnObstacles();
    }
    if (!_ctx.Level->coins.empty()) {
        SpawnCoins();
    }
    // The count belongs to the context, not to this level, so the level has to put its own
    // starting value there before gates calculate with it.
    _ctx.carsCount->SetValue(_ctx.Level->startCarCount);
    LevelOutcome start;
    start.carsWanted = _ctx.Level->needCarCount;
    // The trail opens with a step that has no gate type. A start of 3 followed by a gate that adds
    // 4 reads as 3, then 7.
    start.trail.push_back(LevelOutcome::TrailStep{std::nullopt, 0, _ctx.Level->startCarCount});
    _outcome->SetValue(std::move(start));

    AddUnsafe(manipulateCarsCount->SubscribeWithSkip(
        [this](const std::shared_ptr<const CountChangerObj>& info) { ManipulateCars(info); }));
    AddUnsafe(carAtFinish->Subscribe([this] { FinishingCars(); }));
    AddUnsafe(startMoving->Subscribe([this] { KeepOperation(AlternatelyGo()); }));

    SpawnStartCloneCars();
    // Arranging comes last because it works on the list as it stands; followers spawned after it
    // would keep their unarranged places.
    AllignCars();
}

void LevelPm::SpawnHome() {
    AddUnsafe(std::make_shared<HomeEntity>(HomeEntity::Ctx{.View = _ctx.content->GetHome(),
                                                           .Place = _ctx.Level->homePosition,
                                                           .Home = home,
                                                           .startMoving = startMoving,
                                                           .startCarCount = _ctx.Level->startCarCount,
                                                           .cars = cars}));
}

void LevelPm::SpawnCar() {
    AddUnsafe(std::make_shared<CarEntity>(CarEntity::ctx{.gameState = _ctx.gameState,
                                                         .view = _ctx.content->GetCar(),
                                                         .counterUIView = _ctx.content->GetCarCounter(),
                                                         .AddCar = _ctx.AddCar,
                                                         .startCarCount = _ctx.Level->startCarCount,
                                                         .carsCount = _ctx.carsCount,
                                                         .canvas = _ctx.canvas,
                                                         .cars = cars,
                                                         .speed = speed,
                                                         .nodes = nodes,
                                                         .previousCar = previousCar,
                                                         .startMoving = startMoving,
                                                         .crash = crash,
                                                         .home = home,
                                                         .inverce = inverse,
                                                         ._drowing = _ctx._drowing}));
}

void LevelPm::SpawnFinish() {
    AddUnsafe(std::make_shared<FinishEntity>(FinishEntity::ctx{.gameState = _ctx.gameState,
                                                               .view = _ctx.content->GetFinish(),
                                                               .position = _ctx.Level->finishPosition,
                                                               .needCarCount = _ctx.Level->needCarCount,
                                                               .carsCount = _ctx.carsCount,
                                                               .carAtFinish = carAtFinish,
                                                               .crash = crash,
                                                               .outcome = _outcome,
                                                               .hitting = _hitting}));
}

// Every gate gets the same event, so whichever gate is driven through, its own record arrives at
// ManipulateCars.
void LevelPm::SpawnChangers() {
    for (const auto& changer : _ctx.Level->_countChangers) {
        AddUnsafe(std::make_shared<CountChangerEntity>(CountChangerEntity::Ctx{
            .View = _ctx.content->GetCountChnager(), .Changer = changer, .ManipulateCarsCount = manipulateCarsCount}));
    }
}

void LevelPm::SpawnObstacles() {
    for (const auto& obstacle : _ctx.Level->_obstacles) {
        AddUnsafe(
            std::make_shared<ObstacleEntity>(ObstacleEntity::ctx{.view = _ctx.content->GetObstacle(obstacle->type),
                                                                 ._obstacle = obstacle,
                                                                 .gameState = _ctx.gameState,
                                                                 .hitting = _hitting}));
    }
}

void LevelPm::SpawnCoins() {
    for (const auto& coin : _ctx.Level->coins) {
        AddUnsafe(std::make_shared<CoinsEntity>(CoinsEntity::ctx{.view = _ctx.content->GetCoin(),
                                                                 .position = coin->position,
                                                                 .shopCurrencyAmount = _ctx.shopCurrencyAmount,
                                                                 .coinCounter = _ctx.coinCounter}));
    }
}

// Starts at 1 because the leader is one of the starting cars: a start count of 5 spawns four
// followers, a count of 1 none. When the cap stops the loop, carsCount still keeps the full
// starting number.
void LevelPm::SpawnStartCloneCars() {
    for (int i = 1; i < _ctx.Level->startCarCount; ++i) {
        if (!MaySpawnAnotherCar()) {
            return;
        }
        SpawnCloneCar(true);
    }
}

void LevelPm::SpawnCloneCar(bool atHome) {
    AddUnsafe(std::make_shared<CloneCarEntity>(CloneCarEntity::ctx{
        .view = _ctx.content->GetCloneCar(), .cars = cars, .crowd = followers, .home = home, .atHome = atHome}));
}

// Followers still waiting count as spawned, or a gate could queue more than the cap allows. With a
// cap of 500, 480 cars on the road and 19 waiting leave room for one more; at 20 waiting the
// answer is false. The size is cast so that the sum and the comparison stay signed.
bool LevelPm::MaySpawnAnotherCar() {
    const int cap = _ctx.content->GetMaxSpawnedCars();
    if (static_cast<long long>(cars->Value()->size()) + _waitingFollowers < cap) {
        return true;
    }
    if (!_capReported) {
        _capReported = true;
        engine::Log::Info(fmt::format("The convoy shows at most {} cars; the count goes on without more of them", cap));
    }
    return false;
}

void LevelPm::SpawnWaitingFollowers() {
    SpawnOneFrameOfFollowers();
    // One task at a time is enough: it runs until nobody waits, so followers added by a second
    // gate meanwhile are picked up by the same loop.
    if (_waitingFollowers > 0 && !_spawningOverFrames) {
        _spawningOverFrames = true;
        KeepOperation(SpawnWaitingFollowersOverFrames());
    }
}

engine::Task LevelPm::SpawnWaitingFollowersOverFrames() {
    // A gate that removes cars may empty the queue during the wait; the next batch is then zero
    // and the loop ends.
    while (_waitingFollowers > 0) {
        co_await engine::NextFrame();
        SpawnOneFrameOfFollowers();
    }
    _spawningOverFrames = false;
}

// Takes the batch off the queue before spawning it. With 2500 waiting, 1000 appear in the gate's
// own frame, 1000 in the next and 500 in the one after.
void LevelPm::SpawnOneFrameOfFollowers() {
    const long long now = std::min(_waitingFollowers, kFollowersPerFrame);
    _waitingFollowers -= now;
    for (long long k = 0; k < now; ++k) {
        SpawnCloneCar(false);
    }
}

engine::Task LevelPm::AlternatelyGo() {
    // Entry 0 is the leader, already on its way. The list is read again after every wait: gates
    // may have added or removed followers meanwhile.
    for (std::size_t i = 1; i < cars->Value()->size(); ++i) {
        engine::Log::Info(std::to_string(i));
        // The waits add up: the first follower leaves after 150, the second after 450, the third
        // after 750.
        co_await engine::Delay(i == 1 ? 150 : 300);
        // The list may have shrunk during the wait, so the index is checked again before it is
        // used.
        if (i < cars->Value()->size()) {
            ReleaseFollower(i);
        }
    }
}

// An empty reference, or a car without a CloneCarView, is passed over, and the followers behind it
// still get their turn. The caller guarantees that the index is in range.
void LevelPm::ReleaseFollower(std::size_t index) const {
    const engine::Ref<engine::Transform>& car = (*cars->Value())[index];
    if (!car) {
        return;
    }
    if (auto* view = car->gameObject().GetComponent<CloneCarView>()) {
        view->ReadyToGo();
    }
}

void LevelPm::AllignCars() { ConvoyFormation::Arrange(*cars->Value(), inverse); }

// Sets the new count first and then brings the cars into line with it, by queueing followers or by
// taking cars off the end. Types other than plus and multiply take the removing path.
void LevelPm::ManipulateCars(const std::shared_ptr<const CountChangerObj>& info) {
    const int before = _ctx.carsCount->Value();
    const int count = ApplyCountChange(info->type, before, info->value);
    _ctx.carsCount->SetValue(count);
    // A gate that leaves the count as it was, such as a multiplication by 1, adds no step to the
    // trail.
    if (count != before) {
        LevelOutcome outcome = _outcome->Value();
        outcome.trail.push_back(LevelOutcome::TrailStep{info->type, info->value, count});
        _outcome->SetValue(std::move(outcome));
    }

    // A reference, so removals below act on the one list that the cars property shares with the
    // level's parts.
    CarList& list = *cars->Value();
    const long long onTheWay = static_cast<long long>(list.size()) + _waitingFollowers;
    if (info->type == ChangeType::plus || info->type == ChangeType::multiply) {
        // Fills the gap to the whole count, not just this gate's share: a count of 30 with 12 cars
        // on the way queues 18, fewer if the cap is reached.
        for (long long missing = static_cast<long long>(count) - onTheWay; missing > 0; --missing) {
            if (!MaySpawnAnotherCar()) {
                break;
            }
            ++_waitingFollowers;
        }
        // One growth of the list for the whole gate, not a reallocation every few thousand cars.
        list.reserve(list.size() + static_cast<std::size_t>(_waitingFollowers));
        SpawnWaitingFollowers();
        return;
    }

    // Negative when the cap has kept cars back: 500 on the way against a count of 800 gives -300,
    // the clamp yields 0 and nothing is removed. With 10 on the way, 3 of them waiting, and a new
    // count of 6, the surplus of 4 takes the 3 waiting and then one car from the road.
    long long surplus = onTheWay - static_cast<long long>(count);
    // The followers still waiting to join are the convoy's last cars: they go first.
    const long long unborn = std::clamp(surplus, 0LL, _waitingFollowers);
    _waitingFollowers -= unborn;
    surplus -= unborn;
    for (long long k = 0; k < surplus; ++k) {
        // The leader is never removed.
        if (list.size() <= 1) {
            break;
        }
        // Copied, so the reference does not depend on the list entry that is popped below. An
        // entry that is already empty is still popped, which keeps the list in step with the
        // count.
        const engine::Ref<engine::Transform> last = list.back();
        if (last) {
            if (auto* follower = last->gameObject().GetComponent<IMathAction>()) {
                follower->Delete();
            }
        }
        list.pop_back();
    }
}

// Runs once per arrival and decides only when the arrivals equal the current count. With 7 cars
// and 5 wanted, six arrivals change nothing and the seventh ends the level as WrongCount, 7
// against 5. On a win the outcome is left as it stands, so carsCame is not filled in.
void LevelPm::FinishingCars() {
    ++finCounter;
    if (finCounter == _ctx.carsCount->Value()) {
        if (finCounter != _ctx.Level->needCarCount) {
            LevelOutcome outcome = _outcome->Value();
            outcome.reason = LevelOutcome::Reason::WrongCount;
            outcome.carsCame = finCounter;
            outcome.carsWanted = _ctx.Level->needCarCount;
            _outcome->SetValue(std::move(outcome));
        }
        _ctx.gameState->SetValue(finCounter == _ctx.Level->needCarCount ? GameState::FINISH : GameState::GAMEOVER);
    }
}

bool LevelPm::leaderWaitsForRoute() const {
    if (_ctx.gameState->Value() != GameState::PLAY || cars->Value()->empty()) {
        return false;
    }
    const engine::Ref<engine::Transform>& leader = cars->Value()->front();
    // A leader whose reference is empty, or that has no CarObject, counts as not waiting.
    const auto* car = leader ? leader->gameObject().GetComponent<Sketchway::CarObject>() : nullptr;
    return car && car->waitsForRoute();
}

}  // namespace Pellworth
