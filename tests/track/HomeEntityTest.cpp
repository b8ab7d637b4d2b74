/*
 * Builds the level's home from the game's own template and checks where it stands, the count on
 * its label, the parts it puts out when the start signal fires, and its removal. The rig shares
 * two things with the entity: a property that receives the home's transform and a trigger the
 * tests fire by hand. A test acts through the trigger or Dispose, then reads the scene object
 * found by name.
 */
#include "track/HomeEntity.hpp"

#include "engine/ui/Text.hpp"
#include "game/GameTestScene.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace Pellworth {
namespace {

// The level's home built from the shipped template, with the level's home and start signals.
class HomeRig {
public:
    explicit HomeRig(engine::Vector3 place = {0, 0, -5}, int startCarCount = 3) {
        // The signals exist before this body runs, since default member initialisers come first,
        // whatever their place in the class.
        entity = std::make_shared<HomeEntity>(
            HomeEntity::Ctx{world.content().prefabs->home, place, home, startMoving, startCarCount});
        object = world.scene().Find("Home");
    }
    // Runs while the scene member is still alive. A test may already have disposed the entity, so
    // Dispose has to bear a second call.
    ~HomeRig() { entity->Dispose(); }

    bool Shows(const char* part) const { return object->transform().Find(part)->gameObject().activeSelf(); }
    std::string Label() const {
        return object->transform().Find("label")->gameObject().GetComponent<engine::Text>()->text();
    }

    test::GameTestScene world;
    std::shared_ptr<engine::ReactiveProperty<engine::Ref<engine::Transform>>> home =
        std::make_shared<engine::ReactiveProperty<engine::Ref<engine::Transform>>>();
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> startMoving =
        std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    std::shared_ptr<HomeEntity> entity;
    engine::Ref<engine::GameObject> object;
};

TEST(HomeEntity, StandsOnTheTrackTurnedHalfRoundAndPublishesItself) {
    const HomeRig rig({3, 2, 7});
    ASSERT_TRUE(rig.object);
    const engine::Transform& placed = rig.object->transform();
    // Only x and z come from the place given: height 2 gives way to the fixed -0.33.
    EXPECT_TRUE(engine::Approximately(placed.position(), {3, -0.33f, 7}));
    // Turned half round: its forward points down the world's z axis, and local +x against world x.
    EXPECT_TRUE(engine::Approximately(placed.forward(), {0, 0, -1}));
    // The half turn negates both offsets: x is 3 - 1 = 2 and z is 7 - 2 = 5.
    EXPECT_TRUE(engine::Approximately(placed.TransformPoint({1, 0, 2}), {2, -0.33f, 5}));
    EXPECT_EQ(rig.home->Value(), engine::Ref<engine::Transform>(&rig.object->transform()));
}

TEST(HomeEntity, ShowsTheStartCountForTheWholeLevel) {
    for (const int count : {1, 5}) {
        SCOPED_TRACE(count);
        const HomeRig rig({0, 0, -5}, count);
        EXPECT_EQ(rig.Label(), std::to_string(count));
        rig.startMoving->Notify();
        EXPECT_EQ(rig.Label(), std::to_string(count));
    }
}

TEST(HomeEntity, PutsOutItsEffectAndCloudWhenTheLeaderSetsOff) {
    HomeRig rig;
    rig.world.scene().Tick();
    EXPECT_TRUE(rig.Shows("fx"));
    EXPECT_TRUE(rig.Shows("cloud"));

    rig.startMoving->Notify();
    EXPECT_FALSE(rig.Shows("fx"));
    EXPECT_FALSE(rig.Shows("cloud"));
    EXPECT_TRUE(rig.Shows("model"));

    // A second signal must not switch the parts back on, even after another frame.
    rig.startMoving->Notify();
    rig.world.scene().Tick();
    EXPECT_FALSE(rig.Shows("fx"));
    EXPECT_FALSE(rig.Shows("cloud"));
}

TEST(HomeEntity, TheHomeGoesWithTheLevelAndStopsListening) {
    HomeRig rig;
    rig.entity->Dispose();
    rig.world.scene().Tick();
    EXPECT_FALSE(rig.object);
    EXPECT_FALSE(rig.home->Value());
    rig.startMoving->Notify();  // reaches nobody
}

}  // namespace
}  // namespace Pellworth
