// SPDX-License-Identifier: MIT
#include "engine/scene/Component.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/time/Task.hpp"
#include "support/LocalProbe.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace engine {
namespace {

using LocalProbe = engine::test::LocalProbe;

// Both hooks only count. Update runs once per frame while the component is active and OnDisable at
// the moment it is switched off, so the two totals show which frames it took part in.
class Blinker final : public Component {
public:
    int updates = 0;
    int disables = 0;

protected:
    void Update() override { ++updates; }
    void OnDisable() override { ++disables; }
};

// Counts frames until it is stopped; `steps` says how far it got.
Task Tick(bool& localFreed, int& steps) {
    // Lives in the coroutine's frame. The loop below never returns, so localFreed can only turn
    // true when the suspended coroutine itself is destroyed and its locals with it.
    const LocalProbe local(localFreed);
    for (;;) {
        co_await NextFrame();
        ++steps;
    }
}

class ComponentTest : public ::testing::Test {
protected:
    ComponentTest() : blinker(scene.CreateGameObject("Blinker").AddComponent<Blinker>()) {}

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.Tick();
        }
    }

    // Must stay declared before blinker: members are initialised in declaration order, and the
    // constructor creates blinker's object through this scene.
    Scene scene;
    Blinker& blinker;
};

TEST_F(ComponentTest, RoutinesEndWhenTheirObjectIsDestroyedOrDeactivated) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> stop;
        int finalSteps;  // a destroyed object still has the rest of its frame
    };
    // After two frames steps is 2. Destroy only takes effect at the end of the next frame, so the
    // routine is resumed once more and ends on 3. Deactivating or StopAllCoroutines cancels at
    // once and leaves 2.
    const Case cases[] = {
        {"object destroyed", [](GameObject& object) { Destroy(object); }, 3},
        {"component destroyed", [](GameObject& object) { Destroy(*object.GetComponent<Blinker>()); }, 3},
        {"object deactivated", [](GameObject& object) { object.SetActive(false); }, 2},
        {"parent deactivated", [](GameObject& object) { object.transform().parent()->gameObject().SetActive(false); },
         2},
        {"stopped by hand", [](GameObject& object) { object.GetComponent<Blinker>()->StopAllCoroutines(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = scene.CreateGameObject("Parent");
        // The owner sits under a parent so that one case can switch off the parent instead of the
        // object itself.
        Blinker& owner = scene.CreateGameObject("Owner", &parent.transform()).AddComponent<Blinker>();
        bool localFreed = false;
        int steps = 0;
        owner.StartCoroutine(Tick(localFreed, steps));
        Frames(2);
        ASSERT_EQ(steps, 2);
        EXPECT_EQ(owner.runningCoroutineCount(), 1u);

        c.stop(owner.gameObject());
        // One frame lets a destroyed object finish; the other two show that nothing resumes the
        // routine afterwards.
        Frames(3);
        EXPECT_EQ(steps, c.finalSteps);
        EXPECT_TRUE(localFreed);
        // Counts waits for the whole scene. Nothing else here starts a routine, so anything left
        // over would belong to the owner's cancelled one.
        EXPECT_EQ(scene.time().scheduler().pendingCount(), 0u);
        // Removal happens at the end of a frame, hence the extra tick, which also clears the
        // objects away before the next case.
        Destroy(parent);
        scene.Tick();
    }
}

TEST_F(ComponentTest, AnInactiveObjectRunsNoRoutinePastItsFirstWait) {
    blinker.gameObject().SetActive(false);
    bool localFreed = false;
    int steps = 0;
    blinker.StartCoroutine(Tick(localFreed, steps));
    // Already true before any frame has run: the body got as far as its first wait inside
    // StartCoroutine and was then discarded. The increment comes after that wait, so steps stays
    // 0.
    EXPECT_TRUE(localFreed);
    Frames(2);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(blinker.runningCoroutineCount(), 0u);
}

Task FailLater(const char* message) {
    // Waiting first moves the throw out of StartCoroutine and into a later frame.
    co_await NextFrame();
    throw std::runtime_error(message);
}

TEST_F(ComponentTest, AFailingRoutineIsLoggedWithItsObjectsName) {
    LogCapture log;
    blinker.StartCoroutine(FailLater("no route to drive"));
    // The routine fails in the first frame. The second shows that the error is not logged again
    // and that Update keeps running, which gives 2 updates.
    Frames(2);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("Blinker"));
    EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("no route to drive"));
    EXPECT_EQ(blinker.updates, 2) << "the component itself goes on";
}

// The routine hides or destroys its own object; that must end it without pulling its frame from under it.
Task HideSelf(Component& self, bool& localFreed, int& steps, std::function<void(GameObject&)> end) {
    const LocalProbe local(localFreed);
    co_await NextFrame();
    // This runs while the coroutine is executing, so its frame must survive the call: end, steps
    // and the local are all still used or held there.
    end(self.gameObject());
    ++steps;  // the routine still finishes what it was doing ...
    co_await NextFrame();
    ++steps;  // ... but never comes back from its next wait
}

TEST_F(ComponentTest, ARoutineThatEndsItsOwnObjectStopsAtItsNextWait) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> end;
    };
    const Case cases[] = {
        {"deactivates it", [](GameObject& object) { object.SetActive(false); }},
        {"stops its routines", [](GameObject& object) { object.GetComponent<Blinker>()->StopAllCoroutines(); }},
        {"destroys it", [](GameObject& object) { Destroy(object); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Blinker& owner = scene.CreateGameObject("Owner").AddComponent<Blinker>();
        bool localFreed = false;
        int steps = 0;
        owner.StartCoroutine(HideSelf(owner, localFreed, steps, c.end));
        Frames(4);
        // The first wait ends in frame one and the increment follows. Even the destroyed object is
        // gone by the end of that frame, before the second wait could resume.
        EXPECT_EQ(steps, 1);
        EXPECT_TRUE(localFreed);
        EXPECT_EQ(scene.time().scheduler().pendingCount(), 0u);
    }
}

TEST_F(ComponentTest, DisablingTheComponentCallsOnDisableAndStopsItsUpdates) {
    scene.Tick();
    blinker.SetEnabled(false);
    // OnDisable has run inside SetEnabled, with no frame in between. The update count then goes 1,
    // stays 1 through two disabled frames, and reaches 2 after enabling.
    EXPECT_EQ(blinker.disables, 1);
    EXPECT_FALSE(blinker.isActiveAndEnabled());
    Frames(2);
    EXPECT_EQ(blinker.updates, 1);
    blinker.SetEnabled(true);
    scene.Tick();
    EXPECT_EQ(blinker.updates, 2);
}

}  // namespace
}  // namespace engine
