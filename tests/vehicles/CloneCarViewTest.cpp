// SPDX-License-Identifier: MIT
#include "vehicles/CloneCarView.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/AnimationPoses.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/time/Time.hpp"
#include "model/IIndexer.hpp"
#include "vehicles/CloneCarEntity.hpp"
#include "vehicles/VehicleTestScene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Pellworth::test {
namespace {

using engine::Vector3;

// Drives follower cars through simulated frames and checks where they are placed, how fast they
// follow, and how they slide, spin, burn and hop. A test names the car ahead through previousCar,
// fills the shared node list, builds a CloneCarEntity from the scene's template and then steps
// time with Tick. A car that joins on the road is placed during its construction, so the car ahead
// and the route must be set up before it. A home car instead waits for ReadyToGo, so its route may
// come later.
constexpr float kFrame = engine::Time::kHeadlessDeltaTime;

// The car's own particle system with the given effect.
const engine::ParticleSystem& Effect(const engine::GameObject& car, std::string_view effect) {
    // The first match wins, and a car without the effect throws, so callers can use the returned
    // reference without a null check.
    for (const auto& component : car.components()) {
        if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(component.get());
            particles && particles->effect() == effect) {
            return *particles;
        }
    }
    throw std::runtime_error("the car has no " + std::string(effect) + " effect");
}

// Stands in for the car ahead: tells a joining car which node it heads for.
class FixedIndex final : public engine::Component, public IIndexer {
public:
    int GetIndex() const override { return index; }
    // One past the node the car ahead heads for: 3 means node 2, 1 means node 0, and 0 means it
    // has not set off. A follower's own GetIndex is checked against the node itself, so the two
    // numbers are not interchangeable.
    int index = 0;
};

class CloneCarViewTest : public ::testing::Test, public VehicleTestScene {
protected:
    // The car ahead: a plain object at `at`, facing +z.
    engine::Transform& Ahead(Vector3 at, int index = 0) {
        engine::GameObject& ahead = scene().CreateGameObject("Ahead");
        ahead.transform().SetPosition(at);
        ahead.AddComponent<FixedIndex>().index = index;
        // The car ahead is registered twice: previousCar names the car to follow, and the tail of
        // the cars list is the fallback once that car is gone.
        previousCar->SetValue(&ahead.transform());
        cars->Value()->emplace_back(&ahead.transform());
        return ahead.transform();
    }

    void Route(const std::vector<Vector3>& points) {
        // Appends to the nodes already there, so a second call in one test would lengthen the
        // route rather than replace it.
        for (const Vector3& point : points) {
            nodes->Value()->push_back(std::make_shared<Sketchway::PathNode>(point));
        }
    }

    // The settings text is spliced into the template's JSON, so it has to begin with a comma, as
    // in the husk and finishBody cases below.
    std::shared_ptr<CloneCarEntity> Spawn(bool atHome, const std::string& settings = "") {
        auto entity = std::make_shared<CloneCarEntity>(CloneCarEntity::ctx{
            .view = CloneCarTemplate(settings), .cars = cars, .crowd = crowd, .home = home, .atHome = atHome});
        // The fixture shares ownership, so a car stays alive even when the test drops the returned
        // pointer at once.
        entities.push_back(entity);
        return entity;
    }

    // Returns a copy, so a position taken before a Tick can be compared with one taken after it.
    // The car must still exist.
    Vector3 Position(const std::shared_ptr<CloneCarEntity>& entity) { return entity->car()->transform().position(); }

    // Declared in the derived class, so these entities are released before the VehicleTestScene
    // base they were built from.
    std::vector<std::shared_ptr<CloneCarEntity>> entities;
};

TEST(CloneCarViewCases, TheDistanceToTheCarAheadStretchesOrShortensThePublishedPace) {
    struct Case {
        float gap;
        float factor;
    };
    // Both edges, 3.0 and 3.5, belong to the middle band, which keeps the published pace. With a
    // pace of 0.1 the expected steps are 0.12 above the band, 0.1 inside it and 0.03 below it.
    const Case cases[] = {{6.0f, 1.2f}, {3.6f, 1.2f}, {3.5f, 1.0f}, {3.2f, 1.0f},
                          {3.0f, 1.0f}, {2.9f, 0.3f}, {1.0f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("gap " + std::to_string(c.gap));
        // Each case gets its own scene, so no car, node or pace carries over from the case before.
        VehicleTestScene level;
        level.nodes->Value()->push_back(std::make_shared<Sketchway::PathNode>(Vector3(0.0f)));
        level.nodes->Value()->push_back(std::make_shared<Sketchway::PathNode>(Vector3(0.0f, 0.0f, 50.0f)));
        // The car ahead, 4 units along the road and heading for node 1: the new car is put on node 0.
        engine::GameObject& ahead = level.scene().CreateGameObject("Ahead");
        ahead.transform().SetPosition({0.0f, 0.0f, 4.0f});
        ahead.AddComponent<FixedIndex>().index = 2;
        level.previousCar->SetValue(&ahead.transform());
        const auto car = std::make_shared<CloneCarEntity>(CloneCarEntity::ctx{.view = level.CloneCarTemplate(),
                                                                              .cars = level.cars,
                                                                              .crowd = level.crowd,
                                                                              .home = level.home,
                                                                              .atHome = false});
        // Moved only after construction, because placement depends on where the car ahead stands:
        // 4 - 4 puts the new car at the origin. From there c.gap is exactly the distance between
        // the two cars before the step.
        ahead.transform().SetPosition({0.0f, 0.0f, c.gap});
        level.speed->SetValue(0.1f);
        level.Tick();
        EXPECT_NEAR(glm::distance(car->car()->transform().position(), Vector3(0.0f)), 0.1f * c.factor, 1e-5f);
    }
}

TEST_F(CloneCarViewTest, AJoiningCarIsPutOnTheRouteBehindTheLastCarAndDrivesAtOnce) {
    // Heading for node 2 (its index is one past it), two units round the corner.
    engine::Transform& ahead = Ahead({2.0f, 0.0f, 10.0f}, 3);
    // Turned to face +x, so that going straight back four units would give (-2, 0, 10), which is
    // clearly different from the place on the road.
    ahead.SetRotation(engine::Euler(0.0f, 90.0f, 0.0f));
    // From (2, 0, 10) two units lead back to the corner at node 1, and the other two go down the
    // first leg to z = 10 - 2 = 8.
    Route({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    const auto entity = Spawn(false);
    engine::Transform& car = entity->car()->transform();
    // Four units of road back is round the bend, facing up the first leg, not straight behind.
    EXPECT_NEAR(glm::distance(car.position(), Vector3(0.0f, 0.0f, 8.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(car.forward(), Vector3(0.0f, 0.0f, 1.0f)), 1.0f, 1e-5f);
    // A joining car belongs to no house, unlike a home car, which starts as a child of its home.
    EXPECT_EQ(car.parent(), nullptr);
    EXPECT_TRUE(entity->view()->CanMove());
    EXPECT_EQ(entity->view()->GetIndex(), 1) << "it heads for the corner";
    EXPECT_EQ(entity->view()->carAhead(), engine::Ref<engine::Transform>(&ahead));
    EXPECT_EQ(previousCar->Value(), engine::Ref<engine::Transform>(&car)) << "the next car follows this one";
    EXPECT_EQ(cars->Value()->back(), engine::Ref<engine::Transform>(&car));
    EXPECT_TRUE(
        car.Find("Skin")->gameObject().GetComponent<engine::Animator>()->GetBool(CloneCarView::kBounceParameter));
    // The puff plays once on joining; a car waiting at home has not played it.
    EXPECT_EQ(Effect(car.gameObject(), "puff").playCount(), 1);
}

TEST(CloneCarViewCases, CarsAddedTogetherLineUpFourUnitsApartAlongTheRouteAndOnBehindItsStart) {
    struct Case {
        const char* what;
        Vector3 ahead;
        int index;
        // Where the first three cars added behind it are put, in turn.
        Vector3 put[3];
        int headsFor[3];
    };
    // The route: up z to (0, 0, 10), then a right angle along x to (10, 0, 10).
    const Case cases[] = {
        {"round the bend and past the start", {2, 0, 10}, 3, {{0, 0, 8}, {0, 0, 4}, {0, 0, 0}}, {1, 1, 1}},
        {"the route is shorter than the line", {0, 0, 3}, 2, {{0, 0, -1}, {0, 0, -5}, {0, 0, -9}}, {0, 0, 0}},
        {"the car ahead has not set off", {0, 0, -2}, 0, {{0, 0, -4}, {0, 0, -8}, {0, 0, -12}}, {0, 0, 0}},
        {"the car ahead heads for the start", {0, 0, -1}, 1, {{0, 0, -5}, {0, 0, -9}, {0, 0, -13}}, {0, 0, 0}},
        {"at the end of the route", {10, 0, 10}, 3, {{6, 0, 10}, {2, 0, 10}, {0, 0, 8}}, {2, 2, 1}},
    };
    // In the second case the car ahead is at z = 3: three units reach the start and the fourth
    // runs on behind it, giving z = -1, then -5 and -9. In the last case the third car is 12 units
    // back, which is the whole 10-unit second leg and 2 units down the first, so (0, 0, 8).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VehicleTestScene level;
        for (const Vector3 point : {Vector3(0, 0, 0), Vector3(0, 0, 10), Vector3(10, 0, 10)}) {
            level.nodes->Value()->push_back(std::make_shared<Sketchway::PathNode>(point));
        }
        engine::GameObject& ahead = level.scene().CreateGameObject("Ahead");
        ahead.transform().SetPosition(c.ahead);
        ahead.AddComponent<FixedIndex>().index = c.index;
        level.previousCar->SetValue(&ahead.transform());
        // Keeps the earlier cars alive while later ones are lined up behind them.
        std::vector<std::shared_ptr<CloneCarEntity>> added;
        // Each new car becomes previousCar, so the second and third are measured from the car
        // added just before them and not from `ahead`.
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            added.push_back(std::make_shared<CloneCarEntity>(CloneCarEntity::ctx{.view = level.CloneCarTemplate(),
                                                                                 .cars = level.cars,
                                                                                 .crowd = level.crowd,
                                                                                 .home = level.home,
                                                                                 .atHome = false}));
            const engine::Transform& car = added.back()->car()->transform();
            EXPECT_NEAR(glm::distance(car.position(), c.put[k]), 0.0f, 1e-5f);
            EXPECT_EQ(added.back()->view()->GetIndex(), c.headsFor[k]);
            // Facing along the road there: along x on the second leg, up z on the first and behind it.
            const Vector3 along = c.put[k].z == 10.0f ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
            // The facing is picked by comparing z with 10 exactly, so a case that put a car on the
            // corner (0, 0, 10) would be judged as being on the second leg.
            EXPECT_NEAR(glm::dot(car.forward(), along), 1.0f, 1e-5f);
        }
    }
}

TEST_F(CloneCarViewTest, ACarPutBehindTheRoutesStartDrivesOntoItWithoutAJump) {
    engine::Transform& ahead = Ahead({0.0f, 0.0f, 3.0f}, 2);
    // The start is at z = 1, two units behind the car ahead, so the other two units of the gap put
    // the new car at z = -1.
    Route({{0, 0, 1}, {0, 0, 11}, {10, 0, 11}});
    const auto entity = Spawn(false);
    engine::Transform& car = entity->car()->transform();
    ASSERT_NEAR(glm::distance(car.position(), Vector3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-5f);
    // Far from the car ahead: 1.2 times the pace, 0.12 a frame up the road from where it was put.
    ahead.SetPosition({50.0f, 0.0f, 50.0f});
    speed->SetValue(0.1f);
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        const Vector3 from = car.position();
        Tick();
        // No sideways movement on any frame, and the next check holds each step to one pace, so
        // the car cannot snap to the start.
        EXPECT_NEAR(car.position().x, 0.0f, 1e-6f);
        EXPECT_NEAR(car.position().z - from.z, 0.12f, 1e-5f);
    }
    // Then over the start and round the bend like every car before it: 150 frames make at most
    // 18 units, less a little at each node it reaches.
    Tick(145);
    EXPECT_NEAR(car.position().z, 11.0f, 1e-4f);
    // From z = -1 to the corner at z = 11 is 12 units, which leaves at most 18 - 12 = 6 along x;
    // the lower bound allows for the loss at the nodes.
    EXPECT_GT(car.position().x, 5.0f);
    EXPECT_LT(car.position().x, 6.0f);
}

TEST_F(CloneCarViewTest, AHomeCarWaitsThenSlidesTowardsTheRouteAndDrivesIt) {
    engine::GameObject& house = scene().CreateGameObject("Home");
    house.transform().SetPosition({0.0f, 0.0f, -3.0f});
    home->SetValue(&house.transform());
    Ahead({0.0f, 0.0f, -3.0f});
    // Spawned before the route has any nodes, which a home car has to cope with.
    const auto entity = Spawn(true);
    engine::Transform& car = entity->car()->transform();
    EXPECT_EQ(car.parent(), &house.transform());
    EXPECT_FALSE(entity->view()->CanMove());
    EXPECT_EQ(Effect(car.gameObject(), "puff").playCount(), 0);
    car.SetParent(nullptr);

    Route({{4, 0, 0}, {4, 0, 20}});
    speed->SetValue(0.2f);
    // A pace is already published here, so standing still for ten frames shows that a waiting car
    // ignores it.
    Tick(10);
    EXPECT_NEAR(glm::distance(car.position(), Vector3(0.0f, 0.0f, -3.0f)), 0.0f, 1e-6f) << "waits until sent off";

    entity->view()->ReadyToGo();
    // The first slide step happens inside the call, facing the route's first node.
    EXPECT_NEAR(glm::distance(car.position(), Vector3(0.0f, 0.0f, -3.0f)), 8.0f * kFrame, 1e-5f);
    // Node 0 seen from (0, 0, -3) lies along (4, 0, 3), five units away.
    EXPECT_NEAR(glm::dot(car.forward(), glm::normalize(Vector3(4, 0, 3))), 1.0f, 1e-5f);
    int frames = 0;
    // The cap makes a car that never sets off fail the frame count below instead of hanging the
    // test.
    while (frames < 100) {
        Tick();
        ++frames;
        // Leaves before the slide check, because in the frame where CanMove turns true the car
        // also takes a driving step and the slide formula no longer fits.
        if (entity->view()->CanMove()) {
            break;
        }
        // The extra one in the count is the step already made inside ReadyToGo.
        EXPECT_NEAR(glm::distance(car.position(), Vector3(0.0f, 0.0f, -3.0f)),
                    8.0f * kFrame * static_cast<float>(frames + 1), 1e-4f);
    }
    // 0.25 s of sliding is fifteen frames, give or take the rounding of the countdown.
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
    // Its first driving step, in the same frame, puts it on node 0; from there it follows the route.
    EXPECT_NEAR(glm::distance(car.position(), Vector3(4.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    // The slide covers only about 2 of the 5 units, 8 a second for 0.25 s, and the first driving
    // step makes up the rest at once. These two frames then show ordinary driving up the z leg.
    Tick(2);
    EXPECT_NEAR(car.position().x, 4.0f, 1e-5f);
    EXPECT_GT(car.position().z, 0.0f);
}

TEST_F(CloneCarViewTest, DisablingTheCarEndsTheSlideAtTheNextFrameAndLetsItDrive) {
    Ahead({0.0f, 0.0f, -3.0f});
    Route({{4, 0, 0}, {4, 0, 20}});
    const auto entity = Spawn(true);
    entity->view()->ReadyToGo();
    // Disabling does not free the car on the spot: CanMove stays false until the next frame, which
    // is still far sooner than the fifteen frames of a full slide.
    entity->view()->SetEnabled(false);
    EXPECT_FALSE(entity->view()->CanMove());
    Tick();
    EXPECT_TRUE(entity->view()->CanMove());
}

TEST_F(CloneCarViewTest, AfterTheLeadersCrashAFollowerSpinsForASecondWhileCreepingAndThenStops) {
    Ahead({0.0f, 0.0f, 50.0f});
    Route({{0, 0, 0}, {0, 0, 40}});
    const auto entity = Spawn(false);
    engine::Transform& car = entity->car()->transform();
    speed->SetValue(0.3f);
    Tick(3);
    // A fixed seed makes anything the spin draws from this generator repeat from run to run.
    engine::Random::InitState(7);

    const engine::Quaternion before = car.rotation();
    crash->Notify();
    EXPECT_TRUE(entity->view()->Crashed());
    // For unit quaternions the absolute dot product is 1 when the orientation is unchanged and
    // smaller after a turn. The sign is dropped because q and -q are the same rotation.
    EXPECT_LT(std::abs(glm::dot(before, car.rotation())), 1.0f) << "the spin begins inside the signal";
    for (int frame = 0; frame < 59; ++frame) {
        const Vector3 from = car.position();
        Tick();
        // Far from the car ahead: 0.02 stretched by 1.2, whatever the leader publishes.
        EXPECT_NEAR(glm::distance(car.position(), from), 0.02f * 1.2f, 1e-5f);
    }
    // Together with the 59 frames above this passes the sixty frames of one second, whichever way
    // the countdown rounds.
    Tick(2);
    // The pace goes up after the stop, so a car still listening to it would travel many units in
    // the next thirty frames.
    speed->SetValue(1.0f);
    const Vector3 stopped = car.position();
    Tick(30);
    EXPECT_NEAR(glm::distance(car.position(), stopped), 0.0f, 1e-6f);
}

TEST_F(CloneCarViewTest, AFollowerIgnoresCrashesOfItsOwn) {
    Ahead({0.0f, 0.0f, 50.0f});
    Route({{0, 0, 0}, {0, 0, 40}});
    const auto entity = Spawn(false);
    speed->SetValue(0.1f);
    Tick(2);
    // Calling Crash on a follower changes nothing; its spin comes from the shared crash signal.
    // The next step is still the stretched pace, 0.1 * 1.2 = 0.12.
    entity->view()->Crash();
    EXPECT_FALSE(entity->view()->Crashed());
    const Vector3 from = Position(entity);
    Tick();
    EXPECT_NEAR(glm::distance(Position(entity), from), 0.12f, 1e-5f);
}

TEST_F(CloneCarViewTest, ADeletedCarBurnsDrivingOnForOneAndAHalfSecondsThenIsGone) {
    Ahead({0.0f, 0.0f, 50.0f});
    Route({{0, 0, 0}, {0, 0, 40}});
    const auto entity = Spawn(false);
    // A Ref turns false once its object is destroyed, so it can still be tested after the car is
    // gone.
    const engine::Ref<engine::GameObject> car = entity->car();
    speed->SetValue(0.05f);
    Tick();

    EXPECT_FALSE(Effect(*car, "fire").isPlaying());
    entity->view()->Delete();
    EXPECT_TRUE(Effect(*car, "fire").isPlaying());
    EXPECT_FALSE(car->transform().Find("Skin")->gameObject().activeSelf());
    // The collider goes off at once, although the car itself lives on until the burn ends.
    EXPECT_FALSE(car->GetComponent<engine::BoxCollider>()->enabled());
    const Vector3 from = car->transform().position();
    // 1.5 s is ninety headless frames.
    Tick(89);
    ASSERT_TRUE(car);
    EXPECT_FALSE(entity->isDisposed());
    EXPECT_GT(glm::distance(car->transform().position(), from), 1.0f) << "it keeps driving while it burns";
    // The ninetieth frame, which ends the burn: the car is destroyed and its entity disposed.
    Tick();
    EXPECT_FALSE(car);
    EXPECT_TRUE(entity->isDisposed());
}

TEST_F(CloneCarViewTest, AfterTheLastCarBurntAwayTheNextOneFollowsTheConvoysTail) {
    engine::Transform& leader = Ahead({0.0f, 0.0f, 10.0f}, 2);
    Route({{0, 0, 0}, {0, 0, 40}});
    const auto burning = Spawn(false);
    // A gate takes the last car: it burns, and the level takes it off the convoy's list at once.
    burning->view()->Delete();
    // Only the list loses the burning car; previousCar still names it.
    cars->Value()->pop_back();
    // A car added while it burns still follows it, and drives on once it is gone.
    const auto behindBurning = Spawn(false);
    EXPECT_EQ(behindBurning->view()->carAhead(), engine::Ref<engine::Transform>(&burning->car()->transform()));
    speed->SetValue(0.1f);
    engine::LogCapture log;
    // Longer than the ninety frames of the burn, so the car ahead disappears while the other one
    // is driving behind it.
    Tick(100);
    EXPECT_FALSE(burning->car());
    const Vector3 from = Position(behindBurning);
    Tick(2);
    EXPECT_GT(glm::distance(Position(behindBurning), from), 0.0f);
    for (const engine::LogLine& line : log.lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line;
    }

    // With the car named last gone, a new car falls back to the tail of the list.
    cars->Value()->pop_back();
    // previousCar named this car, so destroying it leaves that reference empty, and the pop above
    // has made the leader the tail again. The next car is therefore placed behind the leader, at z
    // = 10 - 4 = 6.
    engine::Destroy(behindBurning->car());
    Tick();
    const auto next = Spawn(false);
    EXPECT_EQ(next->view()->carAhead(), engine::Ref<engine::Transform>(&leader));
    EXPECT_NEAR(glm::distance(Position(next), Vector3(0.0f, 0.0f, 6.0f)), 0.0f, 1e-5f);
}

// The level may end while a car waits: nothing may touch the torn-down car afterwards.
// The size an animator's pose gives its object now, and how high it lifts it.
float PoseScale(const engine::Animator& animator) {
    const engine::Matrix4 pose = engine::AnimationPoses::Pose(animator, engine::Time::time());
    // The determinant is the volume factor, and its cube root is the size: a uniform scale of 0.5
    // gives 0.125 and so 0.5 again. Rotation does not affect it, and an uneven scale comes out as
    // the geometric mean.
    return std::cbrt(std::abs(glm::determinant(glm::mat3(pose))));
}
float PoseLift(const engine::Animator& animator) {
    // Column 3 of the matrix holds the translation, so its y is the height of the lift.
    return engine::AnimationPoses::Pose(animator, engine::Time::time())[3].y;
}

TEST_F(CloneCarViewTest, RoutePointsAndAddedCarsPopInRemovedCarsFlareAndArrivingOnesHopAway) {
    Ahead({0.0f, 0.0f, 50.0f});
    Route({{0, 0, 0}, {0, 0, 40}});
    struct Case {
        const char* what;
        std::function<engine::Animator*()> start;
        float seconds;
        float from;
        float to;
        // What rises past its resting value on the way: the size, or the height of a hop.
        float (*peakOf)(const engine::Animator&) = PoseScale;
        float peakAbove = 1.05f;
    };
    // Returns a bare pointer into the car, which stays usable after a temporary entity pointer is
    // dropped because the fixture's list holds the entity too.
    const auto part = [](const std::shared_ptr<CloneCarEntity>& entity, const char* name) {
        return entity->car()->transform().Find(name)->gameObject().GetComponent<engine::Animator>();
    };
    // Holds the nodes made in the first case, so that they outlast the lambda that creates them.
    std::vector<std::shared_ptr<Sketchway::PathNode>> placed;
    const Case cases[] = {
        {"a route point placed",
         [&] {
             engine::GameObject& marker = scene().CreateGameObject("marker");
             auto& animator = marker.AddComponent<engine::Animator>();
             placed.push_back(std::make_shared<Sketchway::PathNode>(engine::Ref<engine::GameObject>(&marker)));
             return &animator;
         },
         engine::AnimationPoses::kDotSeconds, 0.0f, 1.0f},
        {"a car a gate adds", [&] { return part(Spawn(false), "Skin"); }, engine::AnimationPoses::kAppearSeconds, 0.0f,
         1.0f},
        {"a car a gate takes",
         [&] {
             const auto entity = Spawn(false, R"(, "husk": "Husk")");
             Tick();
             entity->view()->Delete();
             // Here the husk is a separate child, so Delete has to switch it on to show the
             // burning body.
             EXPECT_TRUE(entity->car()->transform().Find("Husk")->gameObject().activeSelf());
             return part(entity, "Husk");
         },
         engine::AnimationPoses::kBurnSeconds, 1.0f, 0.0f},
        {"a car at the finish",
         [&] {
             const auto entity = Spawn(false, R"(, "finishBody": "FinishBody")");
             Tick();
             entity->view()->Finish();
             EXPECT_FALSE(entity->car()->transform().Find("Skin")->gameObject().activeSelf());
             return part(entity, "FinishBody");
         },
         engine::AnimationPoses::kBounceSeconds, 1.0f, 0.0f, PoseLift, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The event is started here and not while the table is built, because the next check
        // compares its trigger time with the current frame.
        const engine::Animator* animator = c.start();
        ASSERT_NE(animator, nullptr);
        // The motion starts in the frame of the event and overshoots before it settles.
        EXPECT_FLOAT_EQ(animator->lastTriggerTime(), engine::Time::time());
        EXPECT_NEAR(PoseScale(*animator), c.from, 1e-4f);
        float peak = 0.0f;
        // Samples every frame until the pose has run its length, since the overshoot lies between
        // the two resting values. The limit of 60 frames stops the loop if time does not advance
        // as expected.
        for (int frame = 0; engine::Time::time() - animator->lastTriggerTime() < c.seconds && frame < 60; ++frame) {
            Tick();
            peak = std::max(peak, c.peakOf(*animator));
        }
        EXPECT_GT(peak, c.peakAbove);
        EXPECT_NEAR(PoseScale(*animator), c.to, 1e-4f);
        Tick(10);
        EXPECT_NEAR(PoseScale(*animator), c.to, 1e-4f) << "and stays there";
    }
}

TEST_F(CloneCarViewTest, ABodyThatIsItsOwnHuskOrFinishStandInStaysInSight) {
    Ahead({0.0f, 0.0f, 50.0f});
    Route({{0, 0, 0}, {0, 0, 40}});
    // The paint the body wears before the event. Arriving must leave it alone, while burning
    // replaces it with the husk colours from the settings, the same numbers as in `glowing`.
    const engine::Material yellow{{0.95f, 0.75f, 0.1f, 1.0f}, {0.0f, 0.0f, 0.0f}};
    const engine::Material glowing{{1.0f, 0.5f, 0.1f, 1.0f}, {0.8f, 0.3f, 0.0f}};
    struct Case {
        const char* what;
        std::string settings;
        // A member pointer lets Delete and Finish run through the same checks.
        void (CloneCarView::*event)();
        const char* trigger;
        engine::Material paint;
    };
    const Case cases[] = {
        {"burning", R"(, "husk": "Skin", "huskColor": [1, 0.5, 0.1, 1], "huskEmissive": [0.8, 0.3, 0])",
         &CloneCarView::Delete, CloneCarView::kBurnTrigger, glowing},
        {"arriving", R"(, "finishBody": "Skin")", &CloneCarView::Finish, CloneCarView::kArriveTrigger, yellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto entity = Spawn(false, c.settings);
        engine::Transform& car = entity->car()->transform();
        engine::GameObject& skin = car.Find("Skin")->gameObject();
        auto& body = skin.AddComponent<engine::MeshRenderer>();
        body.SetMaterial(yellow);
        Tick();
        ((*entity->view()).*c.event)();
        EXPECT_TRUE(skin.activeSelf());
        EXPECT_EQ(skin.GetComponent<engine::Animator>()->lastTrigger(), c.trigger);
        EXPECT_EQ(body.material(), c.paint);
        EXPECT_FALSE(car.Find("Husk")->gameObject().activeSelf()) << "no second body shows";
        EXPECT_FALSE(car.Find("FinishBody")->gameObject().activeSelf()) << "no second body shows";
    }
}

TEST(CloneCarViewCases, TearingTheLevelDownDuringAWaitLeavesNothingRunning) {
    struct Case {
        const char* what;
        // Takes the trigger as well as the view, because a follower spins only on the shared
        // signal and not on its own Crash.
        void (*start)(CloneCarView&, Tamber::Reactive::ReactiveTrigger&);
    };
    const Case cases[] = {
        {"burning after a delete", [](CloneCarView& view, Tamber::Reactive::ReactiveTrigger&) { view.Delete(); }},
        {"sliding out of the home", [](CloneCarView& view, Tamber::Reactive::ReactiveTrigger&) { view.ReadyToGo(); }},
        {"spinning after a crash", [](CloneCarView&, Tamber::Reactive::ReactiveTrigger& crash) { crash.Notify(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the inner block, so it outlives the level and also catches errors
        // logged while the level is destroyed.
        engine::LogCapture log;
        {
            VehicleTestScene level;
            engine::GameObject& ahead = level.scene().CreateGameObject("Ahead");
            ahead.transform().SetPosition({0.0f, 0.0f, 50.0f});
            level.previousCar->SetValue(&ahead.transform());
            level.nodes->Value()->push_back(std::make_shared<Sketchway::PathNode>(Vector3(0.0f)));
            auto entity = std::make_shared<CloneCarEntity>(CloneCarEntity::ctx{.view = level.CloneCarTemplate(),
                                                                               .cars = level.cars,
                                                                               .crowd = level.crowd,
                                                                               .home = level.home,
                                                                               .atHome = true});
            const engine::Ref<engine::GameObject> car = entity->car();
            level.Tick();
            c.start(*entity->view(), *level.crash);
            // Five frames are fewer than the fifteen of the shortest wait, the slide, so all three
            // waits are still running when the entity is disposed.
            level.Tick(5);
            entity->Dispose();
            entity.reset();
            level.crash->Dispose();
            // Two seconds, longer than the longest wait of 1.5 s, so a callback left behind would
            // come due here.
            level.Tick(120);
            EXPECT_FALSE(car);
            // An empty scheduler shows that the waits were really dropped and had not merely been
            // quiet so far.
            EXPECT_EQ(level.scene().time().scheduler().pendingCount(), 0u);
        }
        for (const engine::LogLine& line : log.lines()) {
            EXPECT_NE(line.level, engine::LogLevel::Error) << line;
        }
    }
}

}  // namespace
}  // namespace Pellworth::test
