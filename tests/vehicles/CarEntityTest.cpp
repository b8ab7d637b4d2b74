// SPDX-License-Identifier: MIT
#include "vehicles/CarEntity.hpp"

#include "engine/render/Animator.hpp"
#include "vehicles/CarObject.hpp"
#include "vehicles/VehicleTestScene.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace Pellworth::test {
namespace {

using engine::Vector3;

// Follows a leader car entity from spawning through crash and finish to disposal. The fixture sets
// up a home for the car and counts crash notifications; Spawn then builds the entity on the
// scene's shared reactive values, which the tests read back to see what the car published. The
// home must be set before Spawn, because the car is expected to stand in it. Effects on scene
// objects and published speeds are read after further frames have run.
class CarEntityTest : public ::testing::Test, public VehicleTestScene {
protected:
    // The home is turned by 180 degrees, so a car that simply copied its facing would fail the
    // heading check. The subscription is kept in a member so that crashes are counted for as long
    // as the fixture lives.
    CarEntityTest() {
        engine::GameObject& house = scene().CreateGameObject("Home");
        house.transform().SetPositionAndRotation({10.0f, -0.33f, 0.0f}, engine::Euler(0.0f, 180.0f, 0.0f));
        home->SetValue(&house.transform());
        crashSubscription = crash->Subscribe([this] { ++crashes; });
    }

    std::shared_ptr<CarEntity> Spawn(bool inverce = false) {
        return std::make_shared<CarEntity>(LeaderContext(CarTemplate(R"(, "speed": 20)"), inverce));
    }

    int crashes = 0;
    engine::Subscription crashSubscription;
};

TEST_F(CarEntityTest, TheLeaderStandsInTheHomeHeadsTheConvoyAndIsRegisteredWithTheGround) {
    for (const bool inverce : {false, true}) {
        SCOPED_TRACE(inverce ? "driving towards decreasing z" : "driving towards increasing z");
        // Both rounds share one list, so the first car's entry has to go before the size and front
        // checks of the second.
        cars->Value()->clear();
        const auto entity = Spawn(inverce);
        engine::Transform& car = entity->car()->transform();
        EXPECT_EQ(car.parent(), home->Value().get());
        EXPECT_NEAR(glm::distance(car.position(), Vector3(10.0f, -0.33f, 0.0f)), 0.0f, 1e-5f);
        EXPECT_NEAR(car.forward().z, inverce ? -1.0f : 1.0f, 1e-5f);
        ASSERT_EQ(cars->Value()->size(), 1u);
        EXPECT_EQ(cars->Value()->front(), engine::Ref<engine::Transform>(&car));
        EXPECT_EQ(previousCar->Value(), engine::Ref<engine::Transform>(&car));
        // The newest entry is the one to check: the ground may still list the first round's car,
        // since it drops destroyed cars only some frames later.
        EXPECT_EQ(ground().cars().back(), entity->view()->route());
        entity->Dispose();
        Tick();
    }
}

TEST_F(CarEntityTest, ACrashStopsTheCarSetsItOnFireAndTellsTheLevel) {
    const auto entity = Spawn();
    Tick();
    CarView& view = *entity->view();
    engine::GameObject& car = *entity->car();
    const engine::Animator& animator = *car.transform().Find("Skin")->gameObject().GetComponent<engine::Animator>();

    view.Crash();
    EXPECT_EQ(crashes, 1);
    EXPECT_TRUE(car.transform().Find("Fire")->gameObject().activeSelf());
    EXPECT_EQ(animator.triggerCount(CarView::kCrashTrigger), 1);
    EXPECT_EQ(view.route()->topSpeed(), 0.0f);
    // Ten frames show that the published speed stays at zero and is not just zero at the moment of
    // the crash.
    for (int frame = 0; frame < 10; ++frame) {
        Tick();
        EXPECT_EQ(speed->Value(), 0.0f);
    }
}

TEST_F(CarEntityTest, AtTheFinishTheBodyGivesWayToTheArrivalEffectAndTheFinishSpeedIsPublished) {
    const auto entity = Spawn();
    int finishes = 0;
    auto subscription = entity->finishedTrigger()->Subscribe([&finishes] { ++finishes; });
    Tick();
    engine::GameObject& car = *entity->car();

    entity->view()->Finish();
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(car.transform().Find("Skin")->gameObject().activeSelf());
    EXPECT_TRUE(car.transform().Find("Arrival")->gameObject().activeSelf());
    for (int frame = 0; frame < 5; ++frame) {
        Tick();
        EXPECT_EQ(speed->Value(), Sketchway::CarObject::kFinishedSpeed);
    }
}

TEST_F(CarEntityTest, DisposingTheEntityRemovesTheCarWithItsRoute) {
    const auto entity = Spawn();
    const engine::Ref<engine::GameObject> car = entity->car();
    const Vector3 roof = car->transform().position() + Vector3(0.0f, 1.0f, 0.0f);
    Stroke(roof, {OnGround(10, 4), OnGround(10, 6)});
    // Three nodes: one from the press on the roof and one for each of the two drawn points.
    ASSERT_EQ(nodes->Value()->size(), 3u);
    // The reference is taken while the marker exists; it turns false once the object is destroyed,
    // which is what the checks after disposal rely on.
    const engine::Ref<engine::GameObject> marker = nodes->Value()->back()->marker();
    ASSERT_TRUE(marker);

    entity->Dispose();
    Tick();
    EXPECT_FALSE(car);
    EXPECT_FALSE(marker);
    Tick(5);  // the ground forgets the destroyed car
    EXPECT_TRUE(ground().cars().empty());
}

}  // namespace
}  // namespace Pellworth::test
