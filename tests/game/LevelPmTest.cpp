// SPDX-License-Identifier: MIT
#include "game/LevelPm.hpp"

#include "app/ContentLoader.hpp"
#include "engine/core/LogCapture.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/Time.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "game/GameLogicEntity.hpp"
#include "game/LevelWorld.hpp"
#include "model/Level.hpp"
#include "model/PrefabsInfo.hpp"
#include "vehicles/CloneCarView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace Pellworth {
namespace {

using engine::Vector3;

// A whole level world (camera, ground, level) on a straight track from z = 0 to z = 50, with
// scripted fingers that draw on it the way a player does.
class LevelRig final : public test::LevelWorld {
public:
    // Each step feeds the next: the prefabs carry the spawn cap, the loader carries the prefabs,
    // and Build takes the loader together with the described level. The closing Tick gives the new
    // level one frame before a test touches it.
    explicit LevelRig(int startCarCount, std::vector<std::shared_ptr<const CountChangerObj>> gates = {},
                      int maxSpawnedCars = PrefabsInfo::kDefaultMaxSpawnedCars) {
        // Copied so that the cap changes for this rig alone and the scene's own prefabs stay as
        // loaded.
        auto prefabs = std::make_shared<PrefabsInfo>(*world.content().prefabs);
        prefabs->maxSpawnedCars = maxSpawnedCars;
        const auto limited = std::make_shared<ContentLoader>(ContentLoader::ctx{.prefabs = prefabs});
        LevelContainer container;
        container.startCarCount = startCarCount;
        container.needCarCount = startCarCount;
        container.sceneNum = 1;
        container.homePosition = {0, 0, 0};
        container.finishPosition = {0, 0, 50};
        container.countChangers = std::move(gates);
        // Set before Build, so the level is in play from the start and no tap is needed to begin.
        gameState->SetValue(GameState::PLAY);
        logic = Build(std::make_shared<const Level>(container), limited);
        world.scene().Tick();
    }

    // Returns the presenter's list by reference, so its size follows cars that join or leave. It
    // goes through the level entity and must not be used once the level is torn down.
    const CarList& convoy() const { return logic->levelEntity()->pm().convoy(); }

    // Presses on the leader, drags straight ahead to z and lifts, half a unit a frame.
    void Draw(float toZ) {
        Vector3 at = convoy().front()->position();
        world.fingers().Press(0, Screen(at));
        world.scene().Tick();
        while (at.z < toZ) {
            // The clamp makes the last move end exactly on toZ. From z = 0 to 30 there are 60
            // moves of 0.5; to 30.2 a 61st move would be cut to 0.2.
            at = Vector3(at.x, at.y, std::min(toZ, at.z + 0.5f));
            world.fingers().Move(0, Screen(at));
            world.scene().Tick();
        }
        // Only queued here: the lift takes effect in the caller's next Tick, which lets
        // DepartureTimes note the cars' places before it.
        world.fingers().Release(0);
    }

    // Goes through the main camera, so it works only while a built level has one. The depth is
    // dropped because a finger has just x and y.
    static engine::Vector2 Screen(Vector3 world) {
        const Vector3 point = engine::Camera::main()->WorldToScreenPoint(world);
        return {point.x, point.y};
    }

    std::shared_ptr<GameLogicEntity> logic;
};

// The scene time (ms) at which each car of the convoy first left its place, by convoy position.
std::map<std::size_t, float> DepartureTimes(LevelRig& rig, int frames) {
    std::vector<Vector3> start;
    for (const auto& car : rig.convoy()) {
        start.push_back(car->position());
    }
    std::map<std::size_t, float> departed;
    for (int frame = 0; frame < frames; ++frame) {
        rig.world.scene().Tick();
        // Checks both sizes because the convoy can shrink or grow while the frames run; a car that
        // joins later has no starting place to compare with.
        for (std::size_t i = 0; i < start.size() && i < rig.convoy().size(); ++i) {
            // Keeps the first departure only. A car that never moves gets no entry, so the caller
            // can tell from the map's size.
            if (!departed.contains(i) && rig.convoy()[i] && rig.convoy()[i]->position() != start[i]) {
                departed[i] = engine::Time::time() * 1000.0f;
            }
        }
    }
    return departed;
}

TEST(LevelPm, BuildsTheStartConvoyAndTheCountFromTheLevel) {
    // A start count of 0 still builds one car, the leader, while carsCount stays at 0.
    const struct {
        int startCarCount;
        std::size_t cars;
    } cases[] = {{0, 1}, {1, 1}, {3, 3}, {7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startCarCount);
        LevelRig rig(c.startCarCount);
        EXPECT_EQ(rig.convoy().size(), c.cars);
        EXPECT_EQ(rig.carsCount->Value(), c.startCarCount);
        for (const auto& car : rig.convoy()) {
            EXPECT_EQ(car->parent(), nullptr) << "every car is freed from the home";
        }
    }
}

TEST(LevelPm, FollowersLeaveOneAfterAnotherOnceTheLeaderSetsOff) {
    LevelRig rig(5);
    const engine::LogCapture log;
    rig.Draw(30.0f);
    // 120 frames at 60 a second are 2000 ms, which leaves room for the last follower at 1050 ms.
    const auto departed = DepartureTimes(rig, 120);

    ASSERT_EQ(departed.size(), 5u);
    const float frameMs = 1000.0f / 60.0f;
    // Milliseconds after the leader, by place in the convoy: 150 for the first follower and 300
    // more for each one behind it, so the fifth car leaves at 150 + 3 * 300 = 1050.
    const float expected[] = {0, 150, 450, 750, 1050};
    for (std::size_t i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        const float afterLeader = departed.at(i) - departed.at(0);
        // A departure shows only at a frame's end, so it may read up to one frame late, and the
        // half millisecond absorbs rounding. For i = 2 the window runs from 449.5 to about 467.2.
        EXPECT_GE(afterLeader, expected[i] - 0.5f);
        EXPECT_LE(afterLeader, expected[i] + frameMs + 0.5f);
    }
}

TEST(LevelPm, AGateAddsFollowersBehindTheLastCarAndRemovesThemFromTheTail) {
    const auto plus = std::make_shared<const CountChangerObj>(
        CountChangerObj{{0, 0, 12}, engine::IdentityRotation(), ChangeType::plus, 3});
    LevelRig rig(1, {plus});
    rig.Draw(40.0f);
    // Stops in the frame in which the gate changes the count. The limit of 240 turns a gate that
    // is never reached into a failed assertion instead of an endless loop.
    for (int frame = 0; frame < 240 && rig.carsCount->Value() == 1; ++frame) {
        rig.world.scene().Tick();
    }
    ASSERT_EQ(rig.carsCount->Value(), 4);
    ASSERT_EQ(rig.convoy().size(), 4u);
    // Each new car was put on the route 4 units of road behind the one before it: they chain behind
    // the leader.
    for (std::size_t i = 1; i < 4; ++i) {
        auto* view = rig.convoy()[i]->gameObject().GetComponent<CloneCarView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->carAhead(), rig.convoy()[i - 1]);
    }
}

TEST(LevelPm, BeyondTheSpawnCapTheCountGoesOnWithoutMoreCars) {
    // The count becomes 3 * 3 = 9, while the cap of 4 lets only one car join the three already
    // there.
    const auto times = std::make_shared<const CountChangerObj>(
        CountChangerObj{{0, 0, 12}, engine::IdentityRotation(), ChangeType::multiply, 3});
    const engine::LogCapture log;
    LevelRig rig(3, {times}, 4);
    rig.Draw(40.0f);
    for (int frame = 0; frame < 240 && rig.carsCount->Value() == 3; ++frame) {
        rig.world.scene().Tick();
    }
    EXPECT_EQ(rig.carsCount->Value(), 9);
    EXPECT_EQ(rig.convoy().size(), 4u);
    int capLines = 0;
    for (const auto& line : log.lines()) {
        // Compares the whole text, so rewording the message breaks this test. The line must come
        // once although five cars are held back.
        capLines += line.text == "The convoy shows at most 4 cars; the count goes on without more of them" ? 1 : 0;
    }
    EXPECT_EQ(capLines, 1);
}

TEST(LevelPm, AGateAddingThousandsSpreadsThemOverFramesAndAMinusGateTakesTheWaitingFirst) {
    // The plus gate takes the count to 1 + 9000 = 9001 and the minus gate to 9001 - 8000 = 1001.
    // The second stands just 1.2 units further on, so it is met while cars are still waiting to
    // join.
    const auto plus = std::make_shared<const CountChangerObj>(
        CountChangerObj{{0, 0, 12}, engine::IdentityRotation(), ChangeType::plus, 9000});
    const auto minus = std::make_shared<const CountChangerObj>(
        CountChangerObj{{0, 0, 13.2f}, engine::IdentityRotation(), ChangeType::minus, 8000});
    LevelRig rig(1, {plus, minus}, 10000);
    rig.Draw(40.0f);
    for (int frame = 0; frame < 240 && rig.carsCount->Value() == 1; ++frame) {
        rig.world.scene().Tick();
    }
    // The count is whole in the gate's frame; the cars join a share at a time.
    ASSERT_EQ(rig.carsCount->Value(), 9001);
    // The upper bound shows that the cars did not all join at once, the lower one that the first
    // share came in the gate's own frame.
    EXPECT_LT(rig.convoy().size(), 9001u);
    EXPECT_GT(rig.convoy().size(), 1u);
    std::size_t most = rig.convoy().size();
    for (int frame = 0; frame < 240 && rig.carsCount->Value() == 9001; ++frame) {
        rig.world.scene().Tick();
        most = std::max(most, rig.convoy().size());
    }
    ASSERT_EQ(rig.carsCount->Value(), 1001);
    // The minus gate came before every car had joined: those still waiting never appear.
    EXPECT_LT(most, 9001u);
    // Gives the cars that are still wanted a few frames to join, since the count can reach 1001
    // before the convoy does.
    for (int frame = 0; frame < 10; ++frame) {
        rig.world.scene().Tick();
    }
    ASSERT_EQ(rig.convoy().size(), 1001u);
    // Joining and removing must leave no gap: each car still follows the one directly before it.
    for (std::size_t i = 1; i < rig.convoy().size(); ++i) {
        auto* view = rig.convoy()[i]->gameObject().GetComponent<CloneCarView>();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->carAhead(), rig.convoy()[i - 1]);
    }
}

TEST(LevelPm, TearingTheLevelDownDuringTheReleaseTouchesNoCar) {
    LevelRig rig(5);
    rig.Draw(30.0f);
    // About 333 ms, so with a leader that sets off at once the second car has left at 150 and the
    // third is still waiting for 450.
    for (int frame = 0; frame < 20; ++frame) {
        rig.world.scene().Tick();
    }
    rig.logic->Dispose();
    // 90 more frames are 1500 ms, past the last wait at 1050.
    for (int frame = 0; frame < 90; ++frame) {
        rig.world.scene().Tick();  // the release's later waits would fall here
    }
    // Getting here is the whole check, as the frames after Dispose have run to their end.
    SUCCEED();
}

}  // namespace
}  // namespace Pellworth
