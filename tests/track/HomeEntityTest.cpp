// SPDX-License-Identifier: MIT
#include "track/HomeEntity.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameTestScene.hpp"
#include "vehicles/CloneCarEntity.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Pellworth {
namespace {

// The level's home built from the shipped template, with the level's home and start signals.
class HomeRig {
public:
    // Builds the home and hands it the signals the rig keeps, so tests play the level's part by
    // notifying startMoving and changing the car list. The home property starts empty and is
    // filled by the entity while it is constructed, which SpawnConvoy depends on. startCarCount is
    // passed apart from the list because the two may differ.
    explicit HomeRig(engine::Vector3 place = {0, 0, -5}, int startCarCount = 3) {
        entity = std::make_shared<HomeEntity>(HomeEntity::Ctx{.View = world.content().prefabs->home,
                                                              .Place = place,
                                                              .Home = home,
                                                              .startMoving = startMoving,
                                                              .startCarCount = startCarCount,
                                                              .cars = cars});
        object = world.scene().Find("Home");
    }
    // The followers were given the home's transform and the car list, so they are taken down
    // before the home itself.
    ~HomeRig() {
        for (const auto& follower : followers) {
            follower->Dispose();
        }
        entity->Dispose();
    }

    // Reads the part's own active flag, not that of its parents. The home must still stand and
    // have a child of that name.
    bool Shows(const char* part) const { return object->transform().Find(part)->gameObject().activeSelf(); }
    const engine::Text& LabelText() const {
        return *object->transform().Find("label")->gameObject().GetComponent<engine::Text>();
    }
    std::string Label() const { return LabelText().text(); }

    // The convoy as the level spawns it in the home: a leader first, then `count` followers.
    void SpawnConvoy(int count) {
        // The leader is a bare object with a transform, enough to hold the first place in the car
        // list. It has to be added before the followers, so that it is the front of the convoy and
        // they come behind it.
        engine::GameObject& leader = world.scene().CreateGameObject("Leader");
        leader.transform().SetPosition(home->Value()->position());
        cars->Value()->emplace_back(&leader.transform());
        for (int i = 0; i < count; ++i) {
            // Only the leader is put in the list by hand. The followers get the shared list
            // through their ctx and join it themselves, so a count of 3 makes a convoy of four
            // cars.
            followers.push_back(
                std::make_shared<CloneCarEntity>(CloneCarEntity::ctx{.view = world.content().prefabs->cloneCar,
                                                                     .cars = cars,
                                                                     .crowd = nullptr,
                                                                     .home = home,
                                                                     .atHome = true}));
        }
        world.scene().Tick();
    }
    // The level sends the next start follower off; it has left once it drives.
    void Release(std::size_t follower) {
        // Asks the follower to go, then ticks for up to 60 frames until its view may move. The
        // index must be below the count given to SpawnConvoy.
        followers[follower]->view()->ReadyToGo();
        for (int frame = 0; frame < 60 && !followers[follower]->view()->CanMove(); ++frame) {
            world.scene().Tick();
        }
        // A failed ASSERT leaves this helper but not the test that called it, so the label checks
        // after it would still run.
        ASSERT_TRUE(followers[follower]->view()->CanMove());
        // One more frame, so that the home sees the follower driving and has updated its label
        // before the caller reads it.
        world.scene().Tick();
    }

    // The first member, so it is destroyed last, after the entities and references that point into
    // its scene.
    test::GameTestScene world;
    std::shared_ptr<engine::ReactiveProperty<engine::Ref<engine::Transform>>> home =
        std::make_shared<engine::ReactiveProperty<engine::Ref<engine::Transform>>>();
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> startMoving =
        std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    // Starts with an empty list, not a null one, because SpawnConvoy and the tests go through
    // Value() without a check.
    std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<CarList>>> cars =
        std::make_shared<engine::ReactiveProperty<std::shared_ptr<CarList>>>(std::make_shared<CarList>());
    std::vector<std::shared_ptr<CloneCarEntity>> followers;
    std::shared_ptr<HomeEntity> entity;
    engine::Ref<engine::GameObject> object;
};

// The place asks for y 2 and the home must stand at y -0.33, with x and z kept.
TEST(HomeEntity, StandsOnTheTrackTurnedHalfRoundAndPublishesItself) {
    const HomeRig rig({3, 2, 7});
    ASSERT_TRUE(rig.object);
    const engine::Transform& placed = rig.object->transform();
    EXPECT_TRUE(engine::Approximately(placed.position(), {3, -0.33f, 7}));
    // Turned half round: its forward points down the world's z axis, and local +x against world x.
    EXPECT_TRUE(engine::Approximately(placed.forward(), {0, 0, -1}));
    // Worked through: a half turn takes the local point (1, 0, 2) to (-1, 0, -2), and adding the
    // place (3, -0.33, 7) gives (2, -0.33, 5).
    EXPECT_TRUE(engine::Approximately(placed.TransformPoint({1, 0, 2}), {2, -0.33f, 5}));
    EXPECT_EQ(rig.home->Value(), engine::Ref<engine::Transform>(&rig.object->transform()));
}

TEST(HomeEntity, CountsTheCarsStillInTheHomeAsTheyLeave) {
    // A start count of 4 matches the convoy below, the leader and three followers, so each
    // departure lowers the label by exactly one.
    HomeRig rig({0, 0, -5}, 4);
    rig.SpawnConvoy(3);
    EXPECT_EQ(rig.Label(), "4") << "the start count until the leader sets off";

    // No tick comes between the signal and the check: the label has to change within the
    // notification.
    rig.startMoving->Notify();
    EXPECT_EQ(rig.Label(), "3") << "in the frame the leader leaves";
    rig.Release(0);
    EXPECT_EQ(rig.Label(), "2");
    rig.Release(1);
    EXPECT_EQ(rig.Label(), "1");
    // One car is still inside, so the label must be fully opaque; fading belongs to an empty home.
    EXPECT_EQ(rig.LabelText().color().a, 1.0f);
}

// Once the last car has left, the label fades within kFadeSeconds and is gone.
TEST(HomeEntity, TheLabelOfAnEmptyHomeFadesAway) {
    // The home can be emptied by the start signal itself or by a follower leaving later, and the
    // fade has to begin on either path.
    const struct {
        const char* what;
        int startCarCount;
        int followers;
    } cases[] = {{"the leader alone", 1, 0}, {"the last follower sent off", 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HomeRig rig({0, 0, -5}, c.startCarCount);
        rig.SpawnConvoy(c.followers);
        rig.startMoving->Notify();
        for (int i = 0; i < c.followers; ++i) {
            rig.Release(static_cast<std::size_t>(i));
        }
        EXPECT_EQ(rig.Label(), "0");
        const engine::GameObject& label = rig.LabelText().gameObject();
        // The fade's length in frames at 60 ticks a second, plus one because the cast drops any
        // fraction.
        const int frames = static_cast<int>(HomeView::kFadeSeconds * 60.0f) + 1;
        rig.world.scene().Tick();
        float alpha = rig.LabelText().color().a;
        EXPECT_LT(alpha, 1.0f) << "fading by the next frame";
        for (int frame = 0; frame < frames && label.activeSelf(); ++frame) {
            rig.world.scene().Tick();
            // The alpha is compared only while the label is shown, and each value becomes the
            // ceiling for the next, so the fade may pause but not brighten.
            if (label.activeSelf()) {
                EXPECT_LE(rig.LabelText().color().a, alpha);
                alpha = rig.LabelText().color().a;
            }
        }
        EXPECT_FALSE(label.activeSelf());
    }
}

TEST(HomeEntity, AFollowerAGateTookFromTheHomeIsNoLongerCounted) {
    HomeRig rig({0, 0, -5}, 4);
    rig.SpawnConvoy(3);
    // The leader's leaving takes the label from 4 to 3; the car removed next accounts for the last
    // step to 2.
    rig.startMoving->Notify();
    rig.cars->Value()->pop_back();  // a minus gate takes the convoy's last car
    // The list was shortened in place and nothing was assigned to the property, so the label is
    // given a frame to catch up.
    rig.world.scene().Tick();
    EXPECT_EQ(rig.Label(), "2");
}

// A level may count more start cars than it shows: those leave with the last car shown.
TEST(HomeEntity, StartCarsBeyondThoseShownLeaveWithTheLastOneShown) {
    // Ten are counted but three are shown, the leader and two followers, which leaves seven
    // unseen. The label goes 10, 9, 8 and then straight to 0, as the last follower takes those
    // seven along.
    HomeRig rig({0, 0, -5}, 10);
    rig.SpawnConvoy(2);
    EXPECT_EQ(rig.Label(), "10");
    rig.startMoving->Notify();
    EXPECT_EQ(rig.Label(), "9");
    rig.Release(0);
    EXPECT_EQ(rig.Label(), "8");
    rig.Release(1);
    EXPECT_EQ(rig.Label(), "0");
}

TEST(HomeEntity, PutsOutItsEffectAndCloudWhenTheLeaderSetsOff) {
    HomeRig rig;
    rig.world.scene().Tick();
    EXPECT_TRUE(rig.Shows("fx"));
    EXPECT_TRUE(rig.Shows("cloud"));

    // The effect and cloud go out within the signal, before any tick, while the model stays.
    rig.startMoving->Notify();
    EXPECT_FALSE(rig.Shows("fx"));
    EXPECT_FALSE(rig.Shows("cloud"));
    EXPECT_TRUE(rig.Shows("model"));

    // A repeated start signal, and a frame after it, must not bring either of them back.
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
    // The shared property must not go on offering a transform that no longer exists to others who
    // read it.
    EXPECT_FALSE(rig.home->Value());
    rig.startMoving->Notify();  // reaches nobody
}

}  // namespace
}  // namespace Pellworth
