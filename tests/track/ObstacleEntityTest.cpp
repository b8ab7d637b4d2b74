// SPDX-License-Identifier: MIT
#include "track/ObstacleEntity.hpp"

#include "engine/core/RecordingHaptics.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "game/FinishEntity.hpp"
#include "game/GameTestScene.hpp"
#include "track/FakeCar.hpp"
#include "track/ObstacleMotion.hpp"
#include "track/ObstaclePath.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

using engine::HapticKind;
using test::FakeCar;
using test::FakeFollower;
using test::SpawnFakeCar;
using ::testing::ElementsAre;

// Checks still and moving obstacles built from the shipped templates, and what a touch does to
// cars and to the level. Obstacle and Moving make the records, ObstacleRig::Add turns one into an
// entity, and ticking the scene brings the contacts. A contact calls Crash on the car; for a
// leader made by the rig that notifies the shared crash trigger, on which the finish sets the game
// state to GAMEOVER. Moving obstacles are compared with their own record's PositionAt for the time
// elapsed, so those tests depend on counting ticks at 60 a second.
std::shared_ptr<const ObstacleObj> Obstacle(ObstacleType type, engine::Vector3 position = {0, 0, 15}) {
    auto record = std::make_shared<ObstacleObj>();
    record->position = position;
    record->type = type;
    return record;
}

// Having `move` set is what makes the obstacle a moving one; records from Obstacle leave it unset.
// The path starts at the record's position and `to` is its other end.
std::shared_ptr<const ObstacleObj> Moving(ObstacleType type, engine::Vector3 from, engine::Vector3 to, float period,
                                          engine::Quaternion rotation = engine::IdentityRotation()) {
    auto record = std::make_shared<ObstacleObj>();
    record->position = from;
    record->rotation = rotation;
    record->type = type;
    record->move = ObstacleMove{to, period};
    return record;
}

// Whether any renderer of the object or its children paints with the hazard yellow.
bool WearsHazardYellow(const engine::GameObject& object) {
    // Looks at the mesh's vertex colours, not the material, and one matching vertex is enough. An
    // object without a renderer or mesh is passed over and its children are still searched.
    const auto* renderer = object.GetComponent<engine::MeshRenderer>();
    if (renderer && renderer->mesh()) {
        const auto& colors = renderer->mesh()->colors();
        // Each channel may be off by a thousandth, which allows for rounding in stored colours.
        // Alpha isn't compared.
        if (std::any_of(colors.begin(), colors.end(), [](const engine::Vector4& c) {
                return std::abs(c.r - 1.0f) < 1e-3f && std::abs(c.g - 0.784f) < 1e-3f && std::abs(c.b - 0.239f) < 1e-3f;
            })) {
            return true;
        }
    }
    // Goes down the whole tree and stops at the first match. Whether a child is active isn't
    // asked, so stripes on a hidden part would count too.
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        if (WearsHazardYellow(object.transform().GetChild(i).gameObject())) {
            return true;
        }
    }
    return false;
}

// Obstacles of the level built from the shipped templates, beside the finish that loses the level
// when the leader crashes.
class ObstacleRig {
public:
    // The recorder is installed before anything that could pulse is built. The finish stands at z
    // 55, well beyond the obstacles and cars of these tests, so it takes part only through the
    // crash trigger.
    ObstacleRig() {
        world.scene().services().haptics = haptics;
        finish = std::make_shared<FinishEntity>(FinishEntity::ctx{.gameState = gameState,
                                                                  .view = world.content().prefabs->finish,
                                                                  .position = {0, 0, 55},
                                                                  .needCarCount = 3,
                                                                  .carsCount = carsCount,
                                                                  .carAtFinish = carAtFinish,
                                                                  .crash = crash,
                                                                  .outcome = nullptr,
                                                                  .hitting = nullptr});
    }
    // Obstacles go first and the finish last, all while the scene still exists. Some tests dispose
    // an obstacle themselves, so Dispose has to bear a second call.
    ~ObstacleRig() {
        for (const auto& built : obstacles) {
            built->Dispose();
        }
        finish->Dispose();
    }

    // The type's number is the index into the template list, and at() throws if there is no
    // template for it. The built object is then looked up by the template's name, so give a rig no
    // more than one obstacle of a type if the returned reference is to be the new one.
    engine::GameObject& Add(const std::shared_ptr<const ObstacleObj>& record) {
        const auto& original = world.content().prefabs->obstacles.at(static_cast<std::size_t>(record->type));
        obstacles.push_back(std::make_shared<ObstacleEntity>(
            ObstacleEntity::ctx{.view = original, ._obstacle = record, .gameState = gameState, .hitting = nullptr}));
        return *world.scene().Find(original->name());
    }

    // The leader's crash is the level's crash; a follower's crash does nothing.
    FakeCar& Leader(engine::Vector3 position) {
        // FakeCar counts the crash before it runs onCrash, so the car's own counter is already up
        // when the level reacts. The callback holds the rig, which owns the scene the car lives
        // in.
        FakeCar& car = SpawnFakeCar(world.scene(), "Leader", position);
        car.onCrash = [this] { crash->Notify(); };
        return car;
    }

    test::GameTestScene world;
    std::shared_ptr<engine::RecordingHaptics> haptics = std::make_shared<engine::RecordingHaptics>();
    // Starts in PLAY, so a test can tell a lost level from one that nothing has happened to.
    std::shared_ptr<engine::ReactiveProperty<GameState>> gameState =
        std::make_shared<engine::ReactiveProperty<GameState>>(GameState::PLAY);
    // Equal to the finish's needCarCount, so a level lost in these tests isn't lost for want of
    // cars.
    std::shared_ptr<engine::ReactiveProperty<int>> carsCount = std::make_shared<engine::ReactiveProperty<int>>(3);
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> carAtFinish =
        std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> crash = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    std::shared_ptr<FinishEntity> finish;
    std::vector<std::shared_ptr<ObstacleEntity>> obstacles;
};

TEST(ObstacleEntity, EveryKindStandsOnTheTrackAndStopsTheRouteAndTheCar) {
    // Runs through the table of type names, so a kind added there is tested without a change here.
    // Each kind gets its own rig, as a crash leaves its mark on the scene.
    for (const auto& [name, type] : kObstacleTypeNames) {
        SCOPED_TRACE(std::string(name));
        ObstacleRig rig;
        engine::GameObject& obstacle = rig.Add(Obstacle(type, {4, 3, 15}));
        // The record's height of 3 is dropped and the obstacle stands at -0.4; x and z are kept.
        EXPECT_TRUE(engine::Approximately(obstacle.transform().position(), {4, -0.4f, 15}));
        ASSERT_NE(obstacle.GetComponent<ObstacleView>(), nullptr);
        EXPECT_EQ(obstacle.GetComponent<ObstacleView>()->type, type);
        // Routes may not be drawn through it, so it is not on the layer ray casts skip.
        EXPECT_EQ(obstacle.layer(), engine::Layer::Obstacle);

        // Placed at the obstacle's own x and z, so every kind is hit in the first step whatever
        // the size of its box.
        FakeCar& car = SpawnFakeCar<FakeFollower>(rig.world.scene(), "Follower", {4, -0.33f, 15});
        rig.world.scene().Tick();
        EXPECT_EQ(car.crashes, 1);
    }
}

TEST(ObstacleEntity, TheLeaderCrashingLosesTheLevelAFollowerCrashingDoesNot) {
    struct Case {
        const char* name;
        bool leader;
        GameState after;
    };
    for (const Case& c : {Case{"leader", true, GameState::GAMEOVER}, Case{"follower", false, GameState::PLAY}}) {
        SCOPED_TRACE(c.name);
        ObstacleRig rig;
        rig.Add(Obstacle(ObstacleType::cone));
        // Both branches yield a reference to a car in the scene, the follower's seen as its base
        // class, so `car` is the object itself and its counter can be read after the tick.
        FakeCar& car = c.leader ? rig.Leader({0, -0.33f, 15})
                                : SpawnFakeCar<FakeFollower>(rig.world.scene(), "Follower", {0, -0.33f, 15});
        rig.world.scene().Tick();

        EXPECT_EQ(car.crashes, 1);
        EXPECT_EQ(rig.gameState->Value(), c.after);
        // The obstacle only tells the car that it crashed. Taking the car off the count isn't its
        // work, so the count stays at 3 in both cases.
        EXPECT_EQ(rig.carsCount->Value(), 3);
        // The pulse is the same for leader and follower; what differs is whether the level ends.
        EXPECT_THAT(rig.haptics->played(), ElementsAre(HapticKind::Failure));
    }
}

TEST(ObstacleEntity, StaysArmedForEveryCarAndEveryTouch) {
    ObstacleRig rig;
    engine::Scene& scene = rig.world.scene();
    rig.Add(Obstacle(ObstacleType::barierBeton));
    // At x -1 and 1 both unit boxes lie within the barrier and clear of each other, so one step
    // brings two separate contacts.
    FakeCar& first = SpawnFakeCar<FakeFollower>(scene, "Follower1", {-1, -0.33f, 15});
    FakeCar& second = SpawnFakeCar<FakeFollower>(scene, "Follower2", {1, -0.33f, 15});
    scene.Tick();
    EXPECT_EQ(first.crashes, 1);
    EXPECT_EQ(second.crashes, 1);
    EXPECT_THAT(rig.haptics->played(), ElementsAre(HapticKind::Failure, HapticKind::Failure));

    // A tick away from the barrier is needed to end the first contact. Moving the car out and back
    // without it would look like one unbroken touch.
    first.transform().SetPosition({-1, -0.33f, 5});
    scene.Tick();
    first.transform().SetPosition({-1, -0.33f, 15});
    scene.Tick();
    EXPECT_EQ(first.crashes, 2);
    // Two pulses from the first step and one from the return make three. The second car stood in
    // the barrier all along and added none, so a crash comes from entering and not from staying.
    EXPECT_EQ(rig.haptics->played().size(), 3u);
}

TEST(ObstacleEntity, SomethingThatIsNotACarIsIgnored) {
    ObstacleRig rig;
    rig.Add(Obstacle(ObstacleType::woodPile));
    // The stone's collider does overlap the pile, so it has to be the missing IFinisher that keeps
    // the obstacle quiet.
    test::SpawnNonCar(rig.world.scene(), {0, -0.33f, 15});
    rig.world.scene().Tick();
    EXPECT_TRUE(rig.haptics->played().empty());
    EXPECT_EQ(rig.gameState->Value(), GameState::PLAY);
}

TEST(ObstacleEntity, TheObstacleGoesWithTheLevel) {
    ObstacleRig rig;
    // Held as a reference that turns false when its object is gone; a plain C++ reference couldn't
    // be asked that after the Dispose.
    const engine::Ref<engine::GameObject> obstacle = &rig.Add(Obstacle(ObstacleType::trashContainer));
    rig.obstacles.back()->Dispose();
    rig.world.scene().Tick();
    EXPECT_FALSE(obstacle);
}

TEST(ObstacleEntity, AMovingOneStandsWhereItsRecordSaysAfterEveryFrame) {
    ObstacleRig rig;
    const engine::Quaternion turned = engine::Euler(0, 30, 0);
    // Both ends ask for y 3, yet the obstacle must keep to the road's height, so the expected y
    // below is overwritten with kHeight.
    const auto record = Moving(ObstacleType::barierTraffic, {-4, 3, 15}, {4, 3, 20}, 2.0f, turned);
    engine::GameObject& obstacle = rig.Add(record);
    const ObstacleMotion* motion = obstacle.GetComponent<ObstacleMotion>();
    ASSERT_NE(motion, nullptr);
    EXPECT_TRUE(engine::Approximately(obstacle.transform().position(), {-4, -0.4f, 15}));
    int frame = 0;
    // These are running totals, not steps: the inner loop ticks on from the last one. With a
    // period of 2 s, frame 120 ends the first period, so 121 looks just beyond it and 300 lies two
    // and a half periods in.
    for (const int until : {1, 30, 45, 60, 90, 121, 300}) {
        while (frame < until) {
            rig.world.scene().Tick();
            ++frame;
        }
        SCOPED_TRACE("frame " + std::to_string(frame));
        // The time is worked out afresh from the frame number, not summed up, so drift in the
        // obstacle's own clock would show as a gap.
        engine::Vector3 expected = record->PositionAt(static_cast<float>(frame) / 60.0f);
        expected.y = ObstacleEntity::kHeight;
        EXPECT_NEAR(motion->levelTime(), frame / 60.0, 1e-6);
        EXPECT_TRUE(engine::Approximately(obstacle.transform().position(), expected))
            << obstacle.transform().position().x << " " << obstacle.transform().position().z;
        // Together the two checks hold the absolute dot product within 1e-5 of 1, meaning the same
        // rotation. The absolute value is taken because a quaternion and its negative turn alike.
        EXPECT_LT(std::abs(glm::dot(obstacle.transform().rotation(), turned)) - 1.0f, 1e-5f);
        EXPECT_GT(std::abs(glm::dot(obstacle.transform().rotation(), turned)), 1.0f - 1e-5f);
    }
}

TEST(ObstacleEntity, TwoRunsMeetAMovingOneAtTheSamePlaceFrameForFrame) {
    const auto record = Moving(ObstacleType::cone, {-6, 0, 20}, {6, 0, 24}, 3.5f);
    // Each run has a scene of its own and shares just the constant record, so equal places can't
    // come from state left behind by the first.
    const auto run = [&record] {
        ObstacleRig rig;
        engine::GameObject& obstacle = rig.Add(record);
        std::vector<engine::Vector3> places;
        for (int frame = 0; frame < 400; ++frame) {
            rig.world.scene().Tick();
            places.push_back(obstacle.transform().position());
        }
        return places;
    };
    const std::vector<engine::Vector3> first = run();
    // Exact equality with no tolerance: the motion must depend on the ticks alone, down to the
    // last bit of each float.
    EXPECT_EQ(run(), first);
    // Guards against two runs agreeing because nothing moved.
    EXPECT_NE(first[100], first[200]);
}

TEST(ObstacleEntity, AMovingOneCrashesAStandingLeaderItMovesInto) {
    // The leader waits still long enough for the collision world to treat it as at rest, or is
    // met at once.
    struct Case {
        const char* what;
        ObstacleType type;
        float leaderX;
    };
    // The obstacle sets out from x -8. The barrier, 2 to each side, has to travel 10.5 before it
    // meets the box of the leader at 5, while the cone, 0.4 to each side, needs just 1.1 to reach
    // the one at -6.
    for (const Case& c : {Case{"a barrier after the leader stood long", ObstacleType::barierBeton, 5.0f},
                          Case{"a cone soon after the start", ObstacleType::cone, -6.0f}}) {
        SCOPED_TRACE(c.what);
        ObstacleRig rig;
        engine::GameObject& obstacle = rig.Add(Moving(c.type, {-8, 0, 15}, {8, 0, 15}, 4.0f));
        FakeCar& leader = rig.Leader({c.leaderX, -0.33f, 15});
        // Stays -1 if no crash comes within the 240 frames, one full period of 4 s, and the check
        // after the loop then fails as it does for a crash in the first frame.
        int crashedAt = -1;
        for (int frame = 1; frame <= 240 && crashedAt < 0; ++frame) {
            rig.world.scene().Tick();
            if (leader.crashes > 0) {
                crashedAt = frame;
            }
        }
        ASSERT_GT(crashedAt, 1) << "not a crash before the obstacle got there";
        EXPECT_EQ(leader.crashes, 1);
        EXPECT_EQ(rig.gameState->Value(), GameState::GAMEOVER);
        EXPECT_THAT(rig.haptics->played(), ElementsAre(HapticKind::Failure));
        // Where it was a frame before the crash (the world sees what the frame before placed), its
        // box and the car's meet.
        const float half = c.type == ObstacleType::cone ? 0.4f : 2.0f;
        const float reached = obstacle.transform().position().x;
        // The car's box reaches 0.5 to each side, and another 0.5 allows for the step made since
        // the contact. For the barrier and the leader at 5 the centre must lie between 2 and 8;
        // for the cone and the leader at -6, between -7.4 and -4.6.
        EXPECT_GE(reached + half + 0.5f, c.leaderX - 0.5f);
        EXPECT_LE(reached - half - 0.5f, c.leaderX + 0.5f);
    }
}

TEST(ObstacleEntity, AStillOneNeverMovesAndLooksAsBefore) {
    ObstacleRig rig;
    engine::GameObject& obstacle = rig.Add(Obstacle(ObstacleType::barierTraffic, {2, 5, 18}));
    for (int frame = 0; frame < 120; ++frame) {
        rig.world.scene().Tick();
    }
    // Compared exactly after two seconds of frames: without a move in the record nothing may write
    // to the position, so not even rounding can creep in.
    EXPECT_EQ(obstacle.transform().position(), engine::Vector3(2, -0.4f, 18));
    EXPECT_EQ(obstacle.GetComponent<ObstacleMotion>(), nullptr);
    EXPECT_FALSE(obstacle.GetComponent<ObstacleView>()->showsHazardStripes());
    EXPECT_FALSE(WearsHazardYellow(obstacle));
    // The path on the road belongs to moving obstacles, so a still one must not create the object
    // at all.
    EXPECT_EQ(rig.world.scene().Find("ObstaclePath"), nullptr);
}

TEST(ObstacleEntity, AMovingOneWearsHazardStripesAndHasItsPathOnTheRoad) {
    ObstacleRig rig;
    // The ends differ by 10 in x and 6 in z, a slanted path of length sqrt(136), so the checks
    // below would catch marks laid along the world's axes.
    engine::GameObject& obstacle = rig.Add(Moving(ObstacleType::barierBeton, {-5, 0, 20}, {5, 0, 26}, 4.0f));
    EXPECT_TRUE(obstacle.GetComponent<ObstacleView>()->showsHazardStripes());
    EXPECT_TRUE(WearsHazardYellow(obstacle));

    const engine::Ref<engine::GameObject> path = rig.world.scene().Find("ObstaclePath");
    ASSERT_TRUE(path);
    const auto* line = path->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_LT(line->material().color.a, 0.6f) << "faint: the road shows through";
    // One number fills all three components. Starting far beyond any real coordinate, both corners
    // are replaced by the first vertex.
    engine::Vector3 low{1e9f};
    engine::Vector3 high{-1e9f};
    // Takes the smallest and largest of each component. Mesh vertices are compared directly with
    // world positions, which holds because the path's object stays at the origin, as checked
    // further down.
    for (const engine::Vector3& v : line->mesh()->vertices()) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    // Flat, a little above the road, from one end of the path to the other with marks across.
    EXPECT_FLOAT_EQ(low.y, ObstaclePath::kHeight);
    EXPECT_FLOAT_EQ(high.y, ObstaclePath::kHeight);
    // Obstacles stand at -0.4, so the path has to lie higher than that.
    EXPECT_GT(ObstaclePath::kHeight, -0.4f);
    // The end marks reach past the ends by half their thickness along the path and half their
    // length across it.
    const float past = (ObstaclePath::kMarkWidth * 10.0f + ObstaclePath::kMarkLength * 6.0f) * 0.5f / std::sqrt(136.0f);
    // In x a mark adds half its width times 10 / sqrt(136) and half its length times 6 /
    // sqrt(136), about 0.43 of the width plus 0.26 of the length, at either end.
    EXPECT_NEAR(low.x, -5.0f - past, 1e-3f);
    EXPECT_NEAR(high.x, 5.0f + past, 1e-3f);
    EXPECT_LT(low.z, 20.0f);
    EXPECT_GT(high.z, 26.0f);

    // The path stays where it was laid while the obstacle moves, and goes with the level.
    for (int frame = 0; frame < 60; ++frame) {
        // A second of movement: if the path were a child of the obstacle or followed it, its
        // position would have left the origin by now.
        rig.world.scene().Tick();
    }
    EXPECT_EQ(path->transform().position(), engine::Vector3(0.0f));
    // Disposing the obstacle must take the path with it, though the path is a separate object in
    // the scene.
    rig.obstacles.back()->Dispose();
    rig.world.scene().Tick();
    EXPECT_FALSE(path);
}

}  // namespace
}  // namespace Pellworth
