// SPDX-License-Identifier: MIT
#include "app/EnterPoint.hpp"

#include "engine/core/AttributionKey.hpp"
#include "engine/core/LocalAttributionSdk.hpp"
#include "engine/core/LogCapture.hpp"
#include "engine/time/LocalSocialSdk.hpp"
#include "engine/time/Time.hpp"
#include "support/MainScene.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace Pellworth {
namespace {

using test::MainScene;

// Boots a main scene and counts what reaches the local social and attribution SDKs. Tests that
// involve an SDK put it into the scene's services before Boot, so the starting game picks up that
// instance, and keep their own shared pointer to read its counters afterwards. Tick moves the
// scene on a frame, which lets a check fall between the start and the SDK's delayed answer.
constexpr const char* kKey = "Q7ZK3M9XW2PLR8TN4BVC6HJD1FYG5SAE";

TEST(EnterPoint, StartFixesTheFrameRate) {
    MainScene game;
    game.Boot();
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

// The social SDK answers its initialisation a frame later; the activation is reported only once
// it says it is ready.
TEST(EnterPoint, ReportsAnActivationOnceTheSocialSdkIsReady) {
    const struct {
        const char* what;
        bool initializedBeforeStart;
        bool initFails;
        int activationsInStartFrame;
        int activationsNextFrame;
        bool failureLogged;
    } cases[] = {
        {"initialises a frame later", false, false, 0, 1, false},
        {"fails to initialise", false, true, 0, 0, true},
        {"already initialised", true, false, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainScene game;
        const engine::LogCapture log;
        const auto social = std::make_shared<engine::LocalSocialSdk>(c.initFails);
        game.services().social = social;
        // Init with empty callbacks starts the SDK without the game, and the Tick lets its answer
        // arrive, so Boot meets an SDK that is ready.
        if (c.initializedBeforeStart) {
            social->Init({}, {});
            game.scene().Tick();
            ASSERT_TRUE(social->IsInitialized());
        }

        game.Boot();
        // Read before the next Tick: an SDK that was ready beforehand has its activation by now,
        // while a fresh one still shows 0 and reaches 1 a frame later.
        EXPECT_EQ(social->activationCount(), c.activationsInStartFrame);
        game.scene().Tick();
        EXPECT_EQ(social->activationCount(), c.activationsNextFrame);
        EXPECT_EQ(log.Count("Failed to Initialize the Social SDK"), c.failureLogged ? 1u : 0u);
        // In the last case the test's own Init wrote this line, so a second initialisation from
        // Boot would make it 2.
        EXPECT_EQ(log.Count("Social SDK: initialising"), 1u) << "initialised once, by whoever came first";
    }
}

// The SDK may answer after the main scene is gone; the answer must then reach nothing.
TEST(EnterPoint, SocialSdkAnswerAfterTheEnterPointIsGoneIsIgnored) {
    MainScene game;
    const auto social = std::make_shared<engine::LocalSocialSdk>();
    game.services().social = social;
    game.Boot();
    // No Tick has run since Boot, so the object goes while the SDK's answer is still outstanding.
    game.scene().DestroyImmediate(game.enterPoint().gameObject());
    EXPECT_FALSE(Root::RootExists());

    game.scene().Tick();
    // Proves that the answer did come, so the 0 below means it was ignored rather than never sent.
    EXPECT_TRUE(social->IsInitialized());
    EXPECT_EQ(social->activationCount(), 0);
}

TEST(EnterPoint, ConnectsAttributionAtStartAndOnEveryResume) {
    MainScene game;
    const engine::LogCapture log;
    const auto attribution = std::make_shared<engine::LocalAttributionSdk>();
    game.services().attribution = attribution;
    game.services().attributionKey = engine::AttributionKey::Parse(kKey);
    ASSERT_TRUE(game.services().attributionKey);

    game.Boot();
    EXPECT_EQ(attribution->connectionCount(), 1);
    game.scene().SetApplicationPaused(true);
    EXPECT_EQ(attribution->connectionCount(), 1) << "pausing connects nothing";
    game.scene().SetApplicationPaused(false);
    EXPECT_EQ(attribution->connectionCount(), 2);
    // A second cycle shows that resuming connects each time: 1 at start plus 1 for each of two
    // resumes gives 3.
    game.scene().SetApplicationPaused(true);
    game.scene().SetApplicationPaused(false);
    EXPECT_EQ(attribution->connectionCount(), 3);

    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find(kKey), std::string::npos) << line;
    }
}

TEST(EnterPoint, WithoutAKeyAttributionStaysOff) {
    MainScene game;
    const auto attribution = std::make_shared<engine::LocalAttributionSdk>();
    game.services().attribution = attribution;
    // The services hold an SDK but this test sets no key, so neither the start nor the resume may
    // connect.
    game.Boot();
    game.scene().SetApplicationPaused(true);
    game.scene().SetApplicationPaused(false);
    EXPECT_EQ(attribution->connectionCount(), 0);
    EXPECT_TRUE(Root::RootExists()) << "the game runs on without attribution";
}

}  // namespace
}  // namespace Pellworth
