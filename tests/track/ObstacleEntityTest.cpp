#include "track/ObstacleEntity.hpp"

#include "engine/core/RecordingHaptics.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "game/FinishEntity.hpp"
#include "game/GameTestScene.hpp"
#include "track/FakeCar.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Pellworth {
namespace {

using engine::HapticKind;
using test::FakeCar;
using test::FakeFollower;
using test::SpawnFakeCar;
using ::testing::ElementsAre;

std::shared_ptr<const ObstacleObj> Obstacle(ObstacleType type, engine::Vector3 position = {0, 0, 15}) {
    auto record = std::make_shared<ObstacleObj>();
    record->position = position;
    record->type = type;
    return record;
}

// Obstacles of the level built from the shipped templates, beside the finish that loses the level
// when the leader crashes.
class ObstacleRig {
public:
    ObstacleRig() {
        world.scene().services().haptics = haptics;
        finish = std::make_shared<FinishEntity>(FinishEntity::ctx{
            gameState, world.content().prefabs->finish, {0, 0, 55}, 3, carsCount, carAtFinish, crash, nullptr, nullptr});
    }
    ~ObstacleRig() {
        for (const auto& built : obstacles) {
            built->Dispose();
        }
        finish->Dispose();
    }

    engine::GameObject& Add(const std::shared_ptr<const ObstacleObj>& record) {
        const auto& original = world.content().prefabs->obstacles.at(static_cast<std::size_t>(record->type));
        obstacles.push_back(std::make_shared<ObstacleEntity>(ObstacleEntity::ctx{original, record, gameState, nullptr}));
        return *world.scene().Find(original->name());
    }

    // The leader's crash is the level's crash; a follower's crash does nothing.
    FakeCar& Leader(engine::Vector3 position) {
        FakeCar& car = SpawnFakeCar(world.scene(), "Leader", position);
        car.onCrash = [this] { crash->Notify(); };
        return car;
    }

    test::GameTestScene world;
    std::shared_ptr<engine::RecordingHaptics> haptics = std::make_shared<engine::RecordingHaptics>();
    std::shared_ptr<engine::ReactiveProperty<GameState>> gameState =
        std::make_shared<engine::ReactiveProperty<GameState>>(GameState::PLAY);
    std::shared_ptr<engine::ReactiveProperty<int>> carsCount = std::make_shared<engine::ReactiveProperty<int>>(3);
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> carAtFinish =
        std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> crash = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    std::shared_ptr<FinishEntity> finish;
    std::vector<std::shared_ptr<ObstacleEntity>> obstacles;
};

TEST(ObstacleEntity, EveryKindStandsOnTheTrackAndStopsTheRouteAndTheCar) {
    for (const auto& [name, type] : kObstacleTypeNames) {
        SCOPED_TRACE(std::string(name));
        ObstacleRig rig;
        engine::GameObject& obstacle = rig.Add(Obstacle(type, {4, 3, 15}));
        EXPECT_TRUE(engine::Approximately(obstacle.transform().position(), {4, -0.4f, 15}));
        ASSERT_NE(obstacle.GetComponent<ObstacleView>(), nullptr);
        EXPECT_EQ(obstacle.GetComponent<ObstacleView>()->type, type);
        // Routes may not be drawn through it, so it is not on the layer ray casts skip.
        EXPECT_EQ(obstacle.layer(), engine::Layer::Obstacle);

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
        FakeCar& car = c.leader ? rig.Leader({0, -0.33f, 15})
                                : SpawnFakeCar<FakeFollower>(rig.world.scene(), "Follower", {0, -0.33f, 15});
        rig.world.scene().Tick();

        EXPECT_EQ(car.crashes, 1);
        EXPECT_EQ(rig.gameState->Value(), c.after);
        EXPECT_EQ(rig.carsCount->Value(), 3);
        EXPECT_THAT(rig.haptics->played(), ElementsAre(HapticKind::Failure));
    }
}

TEST(ObstacleEntity, StaysArmedForEveryCarAndEveryTouch) {
    ObstacleRig rig;
    engine::Scene& scene = rig.world.scene();
    rig.Add(Obstacle(ObstacleType::barierBeton));
    FakeCar& first = SpawnFakeCar<FakeFollower>(scene, "Follower1", {-1, -0.33f, 15});
    FakeCar& second = SpawnFakeCar<FakeFollower>(scene, "Follower2", {1, -0.33f, 15});
    scene.Tick();
    EXPECT_EQ(first.crashes, 1);
    EXPECT_EQ(second.crashes, 1);
    EXPECT_THAT(rig.haptics->played(), ElementsAre(HapticKind::Failure, HapticKind::Failure));

    first.transform().SetPosition({-1, -0.33f, 5});
    scene.Tick();
    first.transform().SetPosition({-1, -0.33f, 15});
    scene.Tick();
    EXPECT_EQ(first.crashes, 2);
    EXPECT_EQ(rig.haptics->played().size(), 3u);
}

TEST(ObstacleEntity, SomethingThatIsNotACarIsIgnored) {
    ObstacleRig rig;
    rig.Add(Obstacle(ObstacleType::woodPile));
    test::SpawnNonCar(rig.world.scene(), {0, -0.33f, 15});
    rig.world.scene().Tick();
    EXPECT_TRUE(rig.haptics->played().empty());
    EXPECT_EQ(rig.gameState->Value(), GameState::PLAY);
}

TEST(ObstacleEntity, TheObstacleGoesWithTheLevel) {
    ObstacleRig rig;
    const engine::Ref<engine::GameObject> obstacle = &rig.Add(Obstacle(ObstacleType::trashContainer));
    rig.obstacles.back()->Dispose();
    rig.world.scene().Tick();
    EXPECT_FALSE(obstacle);
}

}  // namespace
}  // namespace Pellworth
