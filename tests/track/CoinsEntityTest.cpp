// SPDX-License-Identifier: MIT
#include "track/CoinsEntity.hpp"

#include "app/DataModelsPM.hpp"
#include "engine/core/RecordingHaptics.hpp"
#include "engine/core/RecordingPreferenceStore.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/time/Time.hpp"
#include "game/GameTestScene.hpp"
#include "track/CoinsView.hpp"
#include "track/FakeCar.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Pellworth {
namespace {

using engine::HapticKind;
using test::FakeFollower;
using test::SpawnFakeCar;
using ::testing::ElementsAre;

// Coins of the level built from the shipped template, over the player's shared coin amount.
class CoinsRig {
public:
    // The recorder is in place before any coin is built, so every pickup in a test is noted.
    CoinsRig() { world.scene().services().haptics = haptics; }
    // The coins are disposed while the scene still exists, as members are destroyed only after
    // this body. A test may already have disposed one, so Dispose has to bear a second call.
    ~CoinsRig() {
        for (const auto& built : coins) {
            built->Dispose();
        }
    }

    engine::GameObject& Add(engine::Vector3 position) {
        coins.push_back(std::make_shared<CoinsEntity>(CoinsEntity::ctx{
            .view = world.content().prefabs->coin, .position = position, .shopCurrencyAmount = shopCurrencyAmount}));
        // Each new coin is the newest root named Coin.
        engine::GameObject* found = nullptr;
        // There is no break, so the last match wins when two coins share a position. The
        // comparison is exact, which works only while the entity places the coin without rounding.
        for (engine::GameObject* root : world.scene().rootObjects()) {
            if (root->name() == "Coin" && root->transform().position() == position) {
                found = root;
            }
        }
        return *found;
    }

    // A convoy of three driving straight over x = 0, one car a frame.
    void DriveConvoyAlong(float z) {
        std::vector<FakeFollower*> convoy;
        for (int i = 0; i < 3; ++i) {
            // The cars wait at z = -8, -12 and -16, clear of the coins the tests put at z = 10.
            convoy.push_back(
                &SpawnFakeCar<FakeFollower>(world.scene(), "Car", {0, 0, -8.0f - 4.0f * static_cast<float>(i)}));
        }
        world.scene().Tick();
        for (FakeFollower* car : convoy) {
            // Each car spends one tick on z and the next 20 beyond it, so for z = 10 it has moved
            // on to 30 before the following car arrives. The coin is thus met three separate
            // times.
            car->transform().SetPosition({0, 0, z});
            world.scene().Tick();
            car->transform().SetPosition({0, 0, z + 20});
            world.scene().Tick();
        }
    }

    test::GameTestScene world;
    std::shared_ptr<engine::RecordingHaptics> haptics = std::make_shared<engine::RecordingHaptics>();
    // Starts above zero so that adding to the balance can be told from overwriting it: one coin
    // makes 35, not 10.
    std::shared_ptr<engine::ReactiveProperty<int>> shopCurrencyAmount =
        std::make_shared<engine::ReactiveProperty<int>>(25);
    std::vector<std::shared_ptr<CoinsEntity>> coins;
};

TEST(CoinsEntity, LiesExactlyWhereTheLevelPutsIt) {
    CoinsRig rig;
    const engine::GameObject& coin = rig.Add({-4, 0.25f, 14});
    EXPECT_EQ(coin.transform().position(), engine::Vector3(-4, 0.25f, 14));
    EXPECT_EQ(coin.transform().rotation(), engine::IdentityRotation());
    EXPECT_EQ(coin.layer(), engine::Layer::IgnoreRaycast);
}

TEST(CoinsEntity, TheWholeConvoyOverOneCoinCollectsItOnce) {
    CoinsRig rig;
    engine::GameObject& coin = rig.Add({0, 0, 10});
    rig.DriveConvoyAlong(10);

    // 25 + 10, where counting every car would give 55.
    EXPECT_EQ(rig.shopCurrencyAmount->Value(), 35);
    EXPECT_THAT(rig.haptics->played(), ElementsAre(HapticKind::SoftImpact));
    // The coin's object itself stays: its model is hidden, its effect is shown and its collider is
    // off, which leaves the later cars nothing to touch.
    EXPECT_FALSE(coin.transform().Find("coin")->gameObject().activeSelf());
    EXPECT_TRUE(coin.transform().Find("fx")->gameObject().activeSelf());
    EXPECT_FALSE(coin.GetComponent<engine::BoxCollider>()->enabled());
}

TEST(CoinsEntity, ATakenCoinFliesOffSpeedingUpAndIsGoneWithinHalfASecond) {
    CoinsRig rig;
    engine::GameObject& coin = rig.Add({0, 0, 10});
    const engine::Transform& flight = *coin.transform().Find("flight");
    EXPECT_FALSE(flight.gameObject().activeSelf());
    // Position and size are copied before the pickup, because flight is a reference and will show
    // the moved values afterwards.
    const engine::Vector3 from = flight.position();
    const engine::Vector3 size = flight.localScale();
    SpawnFakeCar<FakeFollower>(rig.world.scene(), "Car", {0, 0, 10});
    rig.world.scene().Tick();
    ASSERT_THAT(rig.haptics->played(), ElementsAre(HapticKind::SoftImpact));
    EXPECT_TRUE(flight.gameObject().activeSelf()) << "it flies from the frame the coin sounds";
    const float start = engine::Time::time();
    std::vector<float> travelled;
    // The limit of 60 frames ends the loop if the flight never does, and the check after it then
    // fails instead of the test hanging.
    for (int frame = 0; flight.gameObject().activeSelf() && frame < 60; ++frame) {
        travelled.push_back(glm::distance(flight.position(), from));
        // The coin may shrink but not grow beyond its first size; the small margin is for float
        // rounding.
        EXPECT_LE(flight.localScale().x, size.x + 1e-6f);
        rig.world.scene().Tick();
    }
    EXPECT_FALSE(flight.gameObject().activeSelf());
    // The flight can only end on a tick, so it may overrun by up to one frame; the other half
    // frame leaves room for rounding in the clock.
    EXPECT_LE(engine::Time::time() - start, CoinsView::kFlySeconds + engine::Time::kHeadlessDeltaTime * 1.5f);
    // Stops the test before back() is called on an empty list, and makes sure there are enough
    // samples for the middle one to mean something.
    ASSERT_GT(travelled.size(), 20u);
    EXPECT_TRUE(std::is_sorted(travelled.begin(), travelled.end()));
    // At a steady speed the middle sample would be at about half the distance: with 30 samples,
    // index 15 of 29 steps is 0.52. Staying under 0.4 needs a slow start.
    EXPECT_LT(travelled[travelled.size() / 2], 0.4f * travelled.back()) << "eased in: slow first, fast at the end";
}

TEST(CoinsEntity, ABalanceAtTheTopStaysThere) {
    CoinsRig rig;
    // Four below the largest int, so a coin's 10 would pass the top by 6 and overflow if it were
    // simply added.
    rig.shopCurrencyAmount->SetValue(2147483647 - 4);
    rig.Add({0, 0, 10});
    rig.DriveConvoyAlong(10);
    EXPECT_EQ(rig.shopCurrencyAmount->Value(), 2147483647);
}

TEST(CoinsEntity, ThreeCoinsAreWorthThirty) {
    CoinsRig rig;
    rig.Add({-4, 0, 10});
    rig.Add({0, 0, 10});
    rig.Add({4, 0, 10});
    engine::Scene& scene = rig.world.scene();
    // One car sweeps across all three in one step, another one after it.
    SpawnFakeCar<FakeFollower>(scene, "Wide", {0, 0, 10}).GetComponent<engine::BoxCollider>()->SetSize({10, 1, 1});
    // A box 10 wide around x = 0 reaches from -5 to 5 and so covers the coins at -4, 0 and 4 in
    // the same tick.
    scene.Tick();
    SpawnFakeCar<FakeFollower>(scene, "Wide2", {0, 0, 10}).GetComponent<engine::BoxCollider>()->SetSize({10, 1, 1});
    scene.Tick();
    // The second wide car finds all three already taken; paying again would give 85 and six
    // haptics.
    EXPECT_EQ(rig.shopCurrencyAmount->Value(), 25 + 30);
    EXPECT_EQ(rig.haptics->played().size(), 3u);
}

TEST(CoinsEntity, SomethingThatIsNotACarCollectsNothing) {
    CoinsRig rig;
    const engine::GameObject& coin = rig.Add({0, 0, 10});
    test::SpawnNonCar(rig.world.scene(), {0, 0, 10});
    rig.world.scene().Tick();
    EXPECT_EQ(rig.shopCurrencyAmount->Value(), 25);
    // The collider staying on shows that the coin was not used up and a car can still take it.
    EXPECT_TRUE(coin.GetComponent<engine::BoxCollider>()->enabled());
}

TEST(CoinsEntity, ACollectedCoinIsSavedAtOnce) {
    CoinsRig rig;
    auto store = std::make_shared<engine::RecordingPreferenceStore>();
    // The store has to be in place before DataModelsPM is built, which reads the saved text from
    // it.
    rig.world.scene().services().preferences = store;
    store->SetString(DataModelsPM::kSavedKey, R"({"level":2,"levelCounter":5,"coins":40})");
    // Cleared so that the 40 asserted below can only have come from the saved text, not from the
    // rig's own 25.
    rig.shopCurrencyAmount->SetValue(0);
    const auto progress = std::make_shared<DataModelsPM>(
        DataModelsPM::ctx{.content = nullptr,
                          .playerData = std::make_shared<engine::ReactiveProperty<std::shared_ptr<PlayerData>>>(),
                          ._levelIndex = std::make_shared<engine::ReactiveProperty<int>>(),
                          .levelCounter = std::make_shared<engine::ReactiveProperty<int>>(),
                          .saveGame = std::make_shared<Tamber::Reactive::ReactiveTrigger>(),
                          .shopCurrencyAmount = rig.shopCurrencyAmount,
                          .roundCounter = std::make_shared<engine::ReactiveProperty<int>>()});
    ASSERT_EQ(rig.shopCurrencyAmount->Value(), 40);

    rig.Add({0, 0, 10});
    SpawnFakeCar<FakeFollower>(rig.world.scene(), "Leader", {0, 0, 10});
    // Counted after the setup, so only a write made during the pickup's tick can raise it.
    const std::size_t writesBefore = store->writes().size();
    rig.world.scene().Tick();

    EXPECT_EQ(rig.shopCurrencyAmount->Value(), 50);
    EXPECT_GT(store->writes().size(), writesBefore);
    // The whole text is compared, so the save must change the coins from 40 to 50 and leave level
    // and levelCounter alone.
    EXPECT_EQ(store->GetString(DataModelsPM::kSavedKey), R"({"level":2,"levelCounter":5,"coins":50})");
    progress->Dispose();
}

TEST(CoinsEntity, TheCoinGoesWithTheLevel) {
    CoinsRig rig;
    // Held as a Ref because the object is destroyed before the check: a Ref then tests false,
    // where a plain reference would dangle.
    const engine::Ref<engine::GameObject> coin = &rig.Add({0, 0, 10});
    rig.coins.back()->Dispose();
    // The car stands exactly where the coin was, so a collider left behind would raise the balance
    // above 25.
    SpawnFakeCar<FakeFollower>(rig.world.scene(), "Leader", {0, 0, 10});
    rig.world.scene().Tick();
    EXPECT_FALSE(coin);
    EXPECT_EQ(rig.shopCurrencyAmount->Value(), 25);
}

}  // namespace
}  // namespace Pellworth
