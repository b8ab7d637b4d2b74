// SPDX-License-Identifier: MIT
#include "app/Root.hpp"

#include "engine/core/LogCapture.hpp"
#include "support/MainScene.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace Pellworth {
namespace {

using test::MainScene;

TEST(Root, BootingTheMainSceneCreatesTheOneRoot) {
    // A root left over from another test would make the checks after Boot meaningless, so the test
    // stops here if there is one.
    ASSERT_FALSE(Root::RootExists());
    MainScene game;
    game.Boot();

    EXPECT_TRUE(Root::RootExists());
    const std::shared_ptr<Root>& root = game.enterPoint().root();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->rootEntity(), nullptr);
    EXPECT_FALSE(root->rootEntity()->isDisposed());
    // The progress store came up with the tree and wrote the record.
    EXPECT_TRUE(game.store().HasKey("saved"));
    ASSERT_NE(root->rootEntity()->progress()->Value(), nullptr);
}

TEST(Root, ASecondRootIsRefusedAndBuildsNothing) {
    MainScene game;
    game.Boot();
    const std::shared_ptr<Root> first = game.enterPoint().root();
    // Both counts are taken after Boot, which has already written the record and built the level
    // itself.
    const auto writes = game.store().writes().size();
    const auto objects = game.scene().objectCount();
    const engine::LogCapture log;

    // The refusal is a null return and nothing else: no log line, and no change to the root in
    // place.
    EXPECT_EQ(Root::CreateRoot(game.RootContext()), nullptr);

    EXPECT_EQ(game.store().writes().size(), writes) << "no second progress store was built";
    EXPECT_EQ(game.scene().objectCount(), objects) << "no second level was built";
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(Root::RootExists());
    EXPECT_FALSE(first->isDisposed());
}

// A second main scene (its EnterPoint finds a root already there) must neither build a game nor,
// when it goes, take the running one with it.
TEST(Root, ALateEnterPointHasNoRootAndLeavesTheGameAlone) {
    MainScene game;
    game.Boot();
    const std::shared_ptr<Root> first = game.enterPoint().root();
    // Loading scene 0 again beside the running one brings in a second enter point.
    game.scene().sceneManager().LoadSceneAdditive(0);
    game.scene().Tick();
    game.scene().Tick();
    const auto enterPoints = game.EnterPoints();
    ASSERT_EQ(enterPoints.size(), 2u);
    EXPECT_EQ(enterPoints[0]->root(), first);
    EXPECT_EQ(enterPoints[1]->root(), nullptr);

    engine::Destroy(enterPoints[1]->gameObject());
    game.scene().Tick();
    EXPECT_TRUE(Root::RootExists());
    EXPECT_FALSE(first->isDisposed());
}

TEST(Root, DestroyingTheEnterPointEndsTheGame) {
    MainScene game;
    game.Boot();
    // These copies of the shared pointers keep the root and its entity alive after the enter point
    // has gone, so both can still be asked about their state.
    const std::shared_ptr<Root> root = game.enterPoint().root();
    const std::shared_ptr<RootEntity> entity = root->rootEntity();
    ASSERT_NE(entity, nullptr);

    engine::Destroy(game.enterPoint().gameObject());
    game.scene().Tick();

    EXPECT_FALSE(Root::RootExists());
    EXPECT_TRUE(root->isDisposed());
    EXPECT_TRUE(entity->isDisposed());
    // The progress store went with it: a coin change is no longer saved.
    const auto writes = game.store().writes().size();
    // Adding to the current value makes this a real change, so a steady write count cannot come
    // from setting the same number again.
    entity->coins()->SetValue(entity->coins()->Value() + 10);
    EXPECT_EQ(game.store().writes().size(), writes);

    // The place is free again.
    const std::shared_ptr<Root> next = Root::CreateRoot(game.RootContext());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(Root::RootExists());
    // No enter point looks after this root, so the test ends it itself and leaves the place free
    // for the next test.
    next->Dispose();
    EXPECT_FALSE(Root::RootExists());
}

TEST(Root, RecreatingTheRootEntityRebuildsTheGameFromSavedProgress) {
    MainScene game;
    game.Boot();
    const std::shared_ptr<Root> root = game.enterPoint().root();
    // Holding the old entity also keeps its address in use, so the new one cannot have the same
    // pointer by chance.
    const std::shared_ptr<RootEntity> old = root->rootEntity();
    // The record is changed behind the running game's back. The 40 coins and level 2 can reach the
    // new entity only from the store, and only if the old entity does not write its own values
    // over them on its way out.
    game.store().SetString("saved", R"({"level":2,"levelCounter":5,"coins":40})");

    root->RecreatRootEntity();

    const std::shared_ptr<RootEntity> current = root->rootEntity();
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current, old);
    EXPECT_TRUE(old->isDisposed());
    EXPECT_FALSE(current->isDisposed());
    EXPECT_TRUE(Root::RootExists());
    EXPECT_EQ(current->coins()->Value(), 40);
    EXPECT_EQ(current->levelIndex()->Value(), 2);

    // Only the new tree is live: the old store no longer saves, the new one does.
    const auto writes = game.store().writes().size();
    old->coins()->SetValue(999);
    EXPECT_EQ(game.store().writes().size(), writes);
    current->coins()->SetValue(50);
    EXPECT_EQ(game.store().writes().size(), writes + 1);
    EXPECT_NE(game.store().GetString("saved").find(R"("coins":50)"), std::string::npos);

    root->Dispose();
    EXPECT_TRUE(current->isDisposed());
    EXPECT_FALSE(Root::RootExists());
}

}  // namespace
}  // namespace Pellworth
