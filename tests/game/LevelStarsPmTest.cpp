// SPDX-License-Identifier: MIT
#include "game/LevelStarsPm.hpp"

#include "engine/core/RecordingPreferenceStore.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Pellworth {
namespace {

// The shared values a LevelStarsPm is handed, over a recording store.
struct LevelStarsPmTest : ::testing::Test {
    engine::Scene scene;
    std::shared_ptr<engine::RecordingPreferenceStore> store = std::make_shared<engine::RecordingPreferenceStore>();
    std::shared_ptr<engine::ReactiveProperty<GameState>> gameState =
        std::make_shared<engine::ReactiveProperty<GameState>>(GameState::NONE);
    std::shared_ptr<engine::ReactiveProperty<int>> levelIndex = std::make_shared<engine::ReactiveProperty<int>>(0);
    std::shared_ptr<engine::ReactiveProperty<int>> coins = std::make_shared<engine::ReactiveProperty<int>>(0);
    std::shared_ptr<Tamber::Reactive::ReactiveEvent<LevelStarsPm::Win>> won =
        std::make_shared<Tamber::Reactive::ReactiveEvent<LevelStarsPm::Win>>();
    // The pm gets this through a lambda that captures the fixture, so a test can change it after
    // MakePm and the next call reads the new number, as the level without coins does.
    int coinsInLevel = 3;
    std::vector<LevelStarsPm::Win> told;
    // Stands after won and told because its initializer subscribes to won and its callback appends
    // to told. Members are destroyed in reverse order, so this one goes before both.
    engine::Subscription listener = won->SubscribeWithSkip([this](const LevelStarsPm::Win& win) { told.push_back(win); });

    // Puts the store into the scene's services before constructing the pm. Stored stars or a
    // starting balance that a test needs have to be set before this call.
    std::shared_ptr<LevelStarsPm> MakePm() {
        scene.services().preferences = store;
        return std::make_shared<LevelStarsPm>(LevelStarsPm::ctx{.gameState = gameState,
                                                                .levelIndex = levelIndex,
                                                                .shopCurrencyAmount = coins,
                                                                .coinsInLevel = [this] { return coinsInLevel; },
                                                                .won = won});
    }
    // One attempt: `spent` coins' worth spent at the start screen, then `taken` coins picked up.
    void Attempt(int taken, GameState end, int spent = 0) {
        // The order START, spend, PLAY, pick up, end is the point: the spending falls before PLAY,
        // so a count taken from there leaves it out.
        gameState->SetValue(GameState::START);
        coins->SetValue(coins->Value() - spent);
        gameState->SetValue(GameState::PLAY);
        for (int i = 0; i < taken; ++i) {
            // One coin picked up adds 10 to the balance, so taken = 2 raises it by 20 and is
            // expected back as coinsTaken 2.
            coins->SetValue(coins->Value() + 10);
        }
        gameState->SetValue(end);
    }
};

TEST_F(LevelStarsPmTest, AWinCountsOnlyTheCoinsTakenOnTheWay) {
    coins->SetValue(500);
    const auto pm = MakePm();
    // Coins spent on the start screen are not the attempt's.
    Attempt(2, GameState::FINISH, 120);
    ASSERT_EQ(told.size(), 1u);
    // The balance goes 500, 380 after spending 120, then 400 at the finish. From PLAY that is 20,
    // or two coins; from the opening 500 it would be a drop of 100.
    EXPECT_EQ(told[0], (LevelStarsPm::Win{.levelIndex = 0, .coinsTaken = 2, .coinsInLevel = 3, .stars = 2,
                                          .best = 2, .bestBefore = 0}));
    ASSERT_TRUE(pm->lastWin());
    EXPECT_EQ(*pm->lastWin(), told[0]);
    EXPECT_EQ(LevelStars::Load(*store).Best(0), 2);
    // The next attempt starts with no win to show.
    gameState->SetValue(GameState::START);
    EXPECT_FALSE(pm->lastWin());
}

TEST_F(LevelStarsPmTest, ALossEarnsNothingAndAReplayOnlyRaisesTheBest) {
    const auto pm = MakePm();
    Attempt(3, GameState::GAMEOVER);
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(pm->lastWin());
    EXPECT_TRUE(store->writes().empty());

    Attempt(3, GameState::FINISH);
    Attempt(0, GameState::FINISH);
    ASSERT_EQ(told.size(), 2u);
    // Finishing without a coin still earns one star, while the best stays at the 3 from the
    // attempt before.
    EXPECT_EQ(told[1].stars, 1);
    EXPECT_EQ(told[1].best, 3);
    EXPECT_FALSE(told[1].newBest());
    EXPECT_EQ(store->writes().size(), 1u) << "a win below the best writes nothing";

    // Another level has a best of its own, and a level with no coin gives three.
    levelIndex->SetValue(7);
    coinsInLevel = 0;
    Attempt(0, GameState::FINISH);
    EXPECT_EQ(told.back().stars, 3);
    EXPECT_TRUE(told.back().newBest());
    const LevelStars kept = LevelStars::Load(*store);
    EXPECT_EQ(kept.Best(0), 3);
    EXPECT_EQ(kept.Best(7), 3);
}

TEST_F(LevelStarsPmTest, TheStarsOfAnEarlierRunAreReadAtTheStart) {
    // The stored key is one above the level index: "1" holds the best of index 0. It is written
    // before MakePm because the stars are checked before any attempt.
    store->SetString(LevelStars::kKey, R"({"best":{"1":2}})");
    const auto pm = MakePm();
    EXPECT_EQ(pm->stars().Best(0), 2);
    Attempt(3, GameState::FINISH);
    EXPECT_EQ(told.back().bestBefore, 2);
    EXPECT_EQ(told.back().best, 3);
    EXPECT_EQ(store->GetString(LevelStars::kKey), R"({"best":{"1":3}})");
}

}  // namespace
}  // namespace Pellworth
