// SPDX-License-Identifier: MIT
#include "game/GameLogicEntity.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/scene/Scene.hpp"
#include "game/LevelWorld.hpp"
#include "support/ContentCopy.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace Pellworth {
namespace {

using Tamber::Reactive::ReactiveTrigger;

using test::LevelWorld;

// Checks what a GameLogicEntity puts into a scene and what it takes out again. LevelWorld::Build
// makes the entity, and the tests then look for Camera and Ground among the scene's objects. A
// level ends through the shared destroy trigger or through Dispose, and a Tick follows before the
// objects are counted, so that the removal has a frame to finish in.
TEST(GameLogicEntity, BuildsOneCameraAndOneGroundWhereTheirTemplatesPlaceThem) {
    LevelWorld level;
    const GameLogicEntity& logic = *level.Build();

    EXPECT_TRUE(logic.holdsLevel());
    ASSERT_EQ(level.world.CountRoots("Camera"), 1u);
    ASSERT_EQ(level.world.CountRoots("Ground"), 1u);
    const auto& prefabs = *level.world.content().prefabs;
    EXPECT_EQ(level.world.scene().Find("Camera")->transform().position(), prefabs.camera->root().position);
    EXPECT_EQ(level.world.scene().Find("Ground")->transform().position(), prefabs.ground->root().position);
}

TEST(GameLogicEntity, EveryWayOfEndingTheLevelRemovesItsObjectsOnceAndQuietly) {
    struct Case {
        const char* name;
        std::function<void(LevelWorld&, GameLogicEntity&)> end;
        // Tells whether the ending goes through the trigger; holdsLevel is checked only for those
        // endings.
        bool destroyFired;
    };
    const Case cases[] = {
        {"destroy fires", [](LevelWorld& l, GameLogicEntity&) { l.destroy->Notify(); }, true},
        {"destroy fires twice",
         [](LevelWorld& l, GameLogicEntity&) {
             l.destroy->Notify();
             l.destroy->Notify();
         },
         true},
        {"destroy fires in two frames",
         [](LevelWorld& l, GameLogicEntity&) {
             // The Tick lets the first removal finish, so the second firing reaches an entity
             // whose objects are already gone.
             l.destroy->Notify();
             l.world.scene().Tick();
             l.destroy->Notify();
         },
         true},
        {"the owner disposes the world", [](LevelWorld&, GameLogicEntity& g) { g.Dispose(); }, false},
        {"destroy fires, then the owner disposes",
         [](LevelWorld& l, GameLogicEntity& g) {
             l.destroy->Notify();
             g.Dispose();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld level;
        level.world.scene().Tick();
        // Taken before Build, so the comparison at the end covers everything the level added and
        // not just the camera and the ground.
        const std::size_t before = level.world.scene().objectCount();
        GameLogicEntity& logic = *level.Build();
        // Taken while the objects live. They must test false afterwards, which shows that these
        // very objects are gone.
        const engine::Ref<engine::GameObject> camera = level.world.scene().Find("Camera");
        const engine::Ref<engine::GameObject> ground = level.world.scene().Find("Ground");
        // Starts after Build, so only lines logged by the ending and its frame count against the
        // case.
        const engine::LogCapture log;

        c.end(level, logic);
        level.world.scene().Tick();

        EXPECT_FALSE(camera);
        EXPECT_FALSE(ground);
        EXPECT_EQ(level.world.scene().objectCount(), before);
        if (c.destroyFired) {
            EXPECT_FALSE(logic.holdsLevel());
        }
        // The streamed part is evaluated only on failure, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
}

TEST(GameLogicEntity, AWorldBuiltAfterATeardownOutlivesItAndGoesWithTheNext) {
    // The level lifecycle fires destroy and only then builds the next world, so the old world,
    // still listening, and the new one share the trigger from then on.
    LevelWorld level;
    // Only a reference is kept, so the test needs LevelWorld to hold on to this entity after the
    // second is built.
    GameLogicEntity& first = *level.Build();
    level.destroy->Notify();
    GameLogicEntity& second = *level.Build();
    level.world.scene().Tick();
    EXPECT_FALSE(first.holdsLevel());
    EXPECT_TRUE(second.holdsLevel());
    EXPECT_EQ(level.world.CountRoots("Camera"), 1u);
    EXPECT_EQ(level.world.CountRoots("Ground"), 1u);

    // This firing reaches both worlds, but the first holds nothing by now, so the second is the
    // one with objects to lose.
    level.destroy->Notify();
    level.world.scene().Tick();
    EXPECT_FALSE(second.holdsLevel());
    EXPECT_EQ(level.world.CountRoots("Camera"), 0u);
    EXPECT_EQ(level.world.CountRoots("Ground"), 0u);
}

TEST(GameLogicEntity, TheDrawingTrailStartsHiddenEvenWhereTheTemplateShowsIt) {
    const test::ContentCopy copy;
    // Switches on the first child of the ground's first child, which is looked up below as
    // gizmo/trail.
    copy.Edit("templates/ground.json",
              [](engine::JsonDocument& ground) { ground["children"][0]["children"][0]["active"] = true; });
    LevelWorld level(copy.path());
    // The edited template does show it: a plain copy of the ground has its trail on.
    engine::GameObject& plain = engine::Instantiate(*level.world.content().prefabs->ground);
    ASSERT_TRUE(plain.transform().Find("gizmo/trail")->gameObject().activeSelf());
    // Removed, with a frame to finish, before Build, so the lookup below can only find the
    // entity's own ground.
    engine::Destroy(plain);
    level.world.scene().Tick();

    level.Build();

    const engine::GameObject* trail = level.world.scene().Find("Ground/gizmo/trail");
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->activeSelf());
}

}  // namespace
}  // namespace Pellworth
