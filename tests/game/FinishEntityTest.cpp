// SPDX-License-Identifier: MIT
#include "game/FinishEntity.hpp"

#include "engine/core/RecordingHaptics.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Animator.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameTestScene.hpp"
#include "track/FakeCar.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

using test::FakeCar;
using test::FakeFollower;
using test::SpawnFakeCar;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Shared by the rig, which builds the finish here, and by Arrive, which puts cars on the same
// spot, so the two cannot drift apart.
constexpr engine::Vector3 kFinish{0, 0, 55};

// The finish built from the shipped template at the far end of the track. The level's side is a
// stand-in: it counts admitted cars and decides the level the way the level presenter does, and
// notes what the label showed at each admission.
class FinishRig {
public:
    // The recorder goes into the scene's services before the entity exists, so whenever the finish
    // plays a haptic it reaches the recorder. The demand is stored before any car can arrive,
    // because the admission callback compares against it.
    FinishRig(int needCarCount, int convoy) {
        world.scene().services().haptics = haptics;
        carsCount->SetValue(convoy);
        subscriptions.push_back(carAtFinish->Subscribe([this] {
            labelAtAdmission.push_back(Label());
            // The level is decided only when the admitted cars equal the convoy's current size.
            // With demand and convoy both 3, the third admission gives FINISH; if the convoy has
            // grown to 5 meanwhile, the third decides nothing yet.
            if (++finCounter == carsCount->Value()) {
                gameState->SetValue(finCounter == demand ? GameState::FINISH : GameState::GAMEOVER);
            }
        }));
        demand = needCarCount;
        entity = std::make_shared<FinishEntity>(FinishEntity::ctx{.gameState = gameState,
                                                                  .view = world.content().prefabs->finish,
                                                                  .position = kFinish,
                                                                  .needCarCount = needCarCount,
                                                                  .carsCount = carsCount,
                                                                  .carAtFinish = carAtFinish,
                                                                  .crash = crash,
                                                                  .outcome = nullptr,
                                                                  .hitting = nullptr});
        finish = world.scene().Find("Finish");
        world.scene().Tick();
    }
    // A test may already have disposed the entity, as the last one here does, so Dispose has to
    // tolerate a second call.
    ~FinishRig() { entity->Dispose(); }

    // Only the leader's crash is passed on to the shared trigger. The callback holds the rig's
    // address, which is fine because the car lives in the rig's own scene.
    FakeCar& Leader() {
        FakeCar& car = SpawnFakeCar(world.scene(), "Leader", {0, 0, 0});
        car.onCrash = [this] { crash->Notify(); };
        return car;
    }
    // Spawned without a crash callback, so a follower's crash is counted on the car but never
    // reaches the level. It starts behind the leader, well away from the finish.
    FakeCar& Follower() { return SpawnFakeCar<FakeFollower>(world.scene(), "Follower", {0, 0, -10}); }

    // Drives the car into the finish and lets the physics step report it.
    void Arrive(FakeCar& car) {
        car.transform().SetPosition(kFinish);
        world.scene().Tick();
    }
    // Puts the car 15 units short of the finish and ticks, so physics sees it outside and the next
    // Arrive is a fresh entry.
    void Leave(FakeCar& car) {
        car.transform().SetPosition({0, 0, 40});
        world.scene().Tick();
    }

    // Reads through the finish object, so it must not be called once the entity has been disposed
    // and that object is gone.
    std::string Label() const {
        return finish->transform().Find("label")->gameObject().GetComponent<engine::Text>()->text();
    }
    bool ConfettiShows() const { return finish->transform().Find("confetti")->gameObject().activeSelf(); }
    int Bounces() const {
        return finish->transform().Find("arch")->gameObject().GetComponent<engine::Animator>()->triggerCount("bounce");
    }

    // Declared first, so the scene is built before the entity and outlives it on destruction.
    test::GameTestScene world;
    std::shared_ptr<engine::RecordingHaptics> haptics = std::make_shared<engine::RecordingHaptics>();
    std::shared_ptr<engine::ReactiveProperty<GameState>> gameState =
        std::make_shared<engine::ReactiveProperty<GameState>>(GameState::PLAY);
    std::shared_ptr<engine::ReactiveProperty<int>> carsCount = std::make_shared<engine::ReactiveProperty<int>>();
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> carAtFinish =
        std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> crash = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    std::vector<engine::Subscription> subscriptions;
    int demand = 0;
    int finCounter = 0;
    std::vector<std::string> labelAtAdmission;
    std::shared_ptr<FinishEntity> entity;
    // Turns false when the object is destroyed, which is how a test sees that the finish has gone.
    engine::Ref<engine::GameObject> finish;
};

TEST(FinishEntity, StandsWhereTheLevelPutsItAndShowsTheDemand) {
    const FinishRig rig(3, 3);
    ASSERT_TRUE(rig.finish);
    EXPECT_EQ(rig.finish->transform().position(), kFinish);
    EXPECT_EQ(rig.finish->transform().rotation(), engine::IdentityRotation());
    EXPECT_EQ(rig.finish->layer(), engine::Layer::IgnoreRaycast);
    EXPECT_EQ(rig.Label(), "0 / 3");
    EXPECT_FALSE(rig.ConfettiShows());
}

// The state stays PLAY for the first two cars, as 1 and 2 differ from the convoy's 3, and turns to
// FINISH on the third.
TEST(FinishEntity, AConvoyOfTheDemandedSizeArrivesCarByCarAndWins) {
    FinishRig rig(3, 3);
    std::vector<FakeCar*> convoy{&rig.Leader(), &rig.Follower(), &rig.Follower()};
    const char* labels[] = {"1 / 3", "2 / 3", "3 / 3"};
    for (std::size_t i = 0; i < convoy.size(); ++i) {
        SCOPED_TRACE(i);
        // Checked before each arrival, so confetti that came out early, after the first or second
        // car, would be caught.
        EXPECT_FALSE(rig.ConfettiShows());
        rig.Arrive(*convoy[i]);
        EXPECT_EQ(convoy[i]->finishes, 1);
        EXPECT_EQ(convoy[i]->crashes, 0);
        EXPECT_EQ(rig.Label(), labels[i]);
        EXPECT_EQ(rig.Bounces(), static_cast<int>(i) + 1);
        EXPECT_EQ(rig.gameState->Value(), i + 1 == convoy.size() ? GameState::FINISH : GameState::PLAY);
    }
    EXPECT_TRUE(rig.ConfettiShows());
    EXPECT_THAT(rig.haptics->played(),
                ElementsAre(engine::HapticKind::Success, engine::HapticKind::Success, engine::HapticKind::Success));
    // The level decides inside the admission; the label catches up right after, in the same frame.
    EXPECT_THAT(rig.labelAtAdmission, ElementsAre("0 / 3", "1 / 3", "2 / 3"));
}

// A convoy one too large and one too small both keep the finish closed. The leader then crashes,
// its callback fires the shared trigger, and the entity answers with GAMEOVER; the rig's own
// counter plays no part, which finCounter staying 0 confirms.
TEST(FinishEntity, AConvoyOfAnyOtherSizeLosesWhenItsLeaderArrives) {
    for (const int convoy : {4, 2}) {
        SCOPED_TRACE(convoy);
        FinishRig rig(3, convoy);
        FakeCar& leader = rig.Leader();
        rig.Arrive(leader);
        EXPECT_EQ(leader.crashes, 1);
        EXPECT_EQ(leader.finishes, 0);
        EXPECT_EQ(rig.gameState->Value(), GameState::GAMEOVER);
        EXPECT_EQ(rig.Label(), "0 / 3");
        EXPECT_EQ(rig.finCounter, 0);
        EXPECT_EQ(rig.Bounces(), 0);
        EXPECT_FALSE(rig.ConfettiShows());
        EXPECT_TRUE(rig.haptics->played().empty());
    }
}

// The follower does crash at the closed finish, but with no callback to the trigger the level
// plays on, and the finish can still open later.
TEST(FinishEntity, AFollowerAtTheClosedFinishChangesNothingTheLeaderDecides) {
    FinishRig rig(3, 4);
    FakeCar& follower = rig.Follower();
    rig.Arrive(follower);
    EXPECT_EQ(follower.crashes, 1);
    EXPECT_EQ(rig.gameState->Value(), GameState::PLAY);
    EXPECT_EQ(rig.Label(), "0 / 3");

    // A gate brings the convoy to the demand before the leader gets there.
    rig.carsCount->SetValue(3);
    FakeCar& leader = rig.Leader();
    rig.Arrive(leader);
    EXPECT_EQ(leader.finishes, 1);
    // One car admitted out of a convoy of 3, so the label moves but the state does not.
    EXPECT_EQ(rig.Label(), "1 / 3");
    EXPECT_EQ(rig.gameState->Value(), GameState::PLAY);
}

TEST(FinishEntity, OnceOpenItAdmitsEveryCarWhateverTheCountBecomes) {
    FinishRig rig(3, 3);
    rig.Arrive(rig.Leader());
    // The convoy no longer matches the demand of 3, which would have kept the finish closed had
    // the leader not been admitted already.
    rig.carsCount->SetValue(5);
    FakeCar& follower = rig.Follower();
    rig.Arrive(follower);
    EXPECT_EQ(follower.finishes, 1);
    EXPECT_EQ(follower.crashes, 0);
    EXPECT_EQ(rig.Label(), "2 / 3");
}

// The finish keeps no record of which cars it has admitted: one car entering twice gives two
// finishes, two haptics and "2 / 3".
TEST(FinishEntity, ACarEnteringASecondTimeIsCountedAgain) {
    FinishRig rig(3, 3);
    FakeCar& leader = rig.Leader();
    rig.Arrive(leader);
    rig.Leave(leader);
    rig.Arrive(leader);
    EXPECT_EQ(leader.finishes, 2);
    EXPECT_EQ(rig.finCounter, 2);
    EXPECT_EQ(rig.Label(), "2 / 3");
    EXPECT_EQ(rig.haptics->played().size(), 2u);
}

TEST(FinishEntity, SomethingThatIsNotACarIsIgnored) {
    FinishRig rig(3, 3);
    test::SpawnNonCar(rig.world.scene(), kFinish);
    rig.world.scene().Tick();
    EXPECT_EQ(rig.Label(), "0 / 3");
    EXPECT_EQ(rig.finCounter, 0);
}

// The trigger is fired directly, with no car near the finish, to show that the entity listens for
// a crash wherever it happens.
TEST(FinishEntity, TheLeaderCrashingAnywhereLosesTheLevel) {
    FinishRig rig(3, 3);
    rig.crash->Notify();
    EXPECT_EQ(rig.gameState->Value(), GameState::GAMEOVER);
}

// With a demand and convoy of 1, the first admission already wins, and the later crash must not
// overwrite FINISH with GAMEOVER.
TEST(FinishEntity, ACrashAfterTheWinLeavesTheLevelWon) {
    FinishRig rig(1, 1);
    rig.Arrive(rig.Leader());
    ASSERT_EQ(rig.gameState->Value(), GameState::FINISH);
    rig.crash->Notify();
    EXPECT_EQ(rig.gameState->Value(), GameState::FINISH);
}

TEST(FinishEntity, TheFinishGoesWithTheLevelAndStopsListening) {
    FinishRig rig(3, 3);
    rig.entity->Dispose();
    rig.crash->Notify();
    // The leader is driven to where the finish stood; a collider or listener left behind would
    // raise finCounter or change the state.
    rig.Arrive(rig.Leader());
    EXPECT_FALSE(rig.finish);
    EXPECT_EQ(rig.gameState->Value(), GameState::PLAY);
    EXPECT_EQ(rig.finCounter, 0);
}

}  // namespace
}  // namespace Pellworth
