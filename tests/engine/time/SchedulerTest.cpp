// SPDX-License-Identifier: MIT
#include "engine/time/Scheduler.hpp"

#include "engine/scene/Component.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/time/Task.hpp"
#include "engine/time/Time.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Starts the test's routines from inside a frame, where the game starts its own.
class Starter final : public Component {
public:
    // Runs in one Update and is then cleared, whereas onLateUpdate stays and runs in each frame.
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

protected:
    void Update() override {
        // The action is taken out before it is called, so it cannot run twice, and an action that
        // sets onUpdate anew keeps its follower for the next frame.
        if (auto action = std::exchange(onUpdate, nullptr)) {
            action();
        }
    }
    void LateUpdate() override {
        if (onLateUpdate) {
            onLateUpdate();
        }
    }
};

class SchedulerTest : public ::testing::Test {
protected:
    SchedulerTest() : starter(scene.CreateGameObject("Starter").AddComponent<Starter>()) {}

    // Returns with the given frame fully run, or does nothing if it has already been reached.
    void TickUntil(std::int64_t frame) {
        while (Time::frameCount() < frame) {
            scene.Tick();
        }
    }

    // Must stay declared before starter, since members are initialised in declaration order and
    // starter is made from this scene.
    Scene scene;
    Starter& starter;
};

Task ResumeAfterDelay(std::int64_t milliseconds, std::int64_t& resumedInFrame) {
    co_await Delay(milliseconds);
    resumedInFrame = Time::frameCount();
}

TEST_F(SchedulerTest, ADelayResumesAFixedNumberOfFramesLaterWhateverFrameItBeganIn) {
    struct Case {
        std::int64_t milliseconds;
        std::int64_t framesLater;
    };
    // A second is 60 frames, a delay is rounded up to whole frames, and the least is one frame: 16
    // ms is 0.96 frames and waits 1, 17 ms is 1.02 and waits 2, 150 ms is exactly 9.
    const Case cases[] = {
        {-5, 1}, {0, 1}, {1, 1}, {16, 1}, {17, 2}, {150, 9}, {300, 18}, {1000, 60},
    };
    for (const std::int64_t startFrame : {1, 2, 59, 1000}) {
        SCOPED_TRACE(::testing::Message() << "begun in frame " << startFrame);
        // Each round needs its own scene, because the frame count has to start again below
        // startFrame.
        Scene caseScene;
        Starter& caseStarter = caseScene.CreateGameObject("Starter").AddComponent<Starter>();
        std::vector<Task> tasks;
        // Given its full size at once, since the routines hold references to the elements and
        // growth would move them.
        std::vector<std::int64_t> resumedIn(std::size(cases), -1);
        // Stops one frame short, so that the next tick is startFrame and its Update starts the
        // routines.
        while (Time::frameCount() < startFrame - 1) {
            caseScene.Tick();
        }
        caseStarter.onUpdate = [&] {
            for (std::size_t i = 0; i < std::size(cases); ++i) {
                // The tasks are kept because dropping one would cancel its routine.
                tasks.push_back(ResumeAfterDelay(cases[i].milliseconds, resumedIn[i]));
            }
        };
        // The longest delay takes 60 frames; one more is run to spare.
        while (Time::frameCount() < startFrame + 61) {
            caseScene.Tick();
        }
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(::testing::Message() << cases[i].milliseconds << " ms");
            EXPECT_EQ(resumedIn[i], startFrame + cases[i].framesLater);
        }
        EXPECT_EQ(caseScene.time().scheduler().pendingCount(), 0u);
    }
}

TEST_F(SchedulerTest, ADelayBegunBetweenFramesCountsFromTheLastFrame) {
    TickUntil(4);
    std::int64_t resumedIn = -1;
    // Frame 4 is over but still the current count, so the 9 frames of 150 ms end in frame 13.
    // Frame 12 is checked first to catch an early resume.
    const Task task = ResumeAfterDelay(150, resumedIn);
    TickUntil(12);
    EXPECT_EQ(resumedIn, -1);
    scene.Tick();
    EXPECT_EQ(resumedIn, 13);
}

Task CountEveryFrame(std::vector<std::int64_t>& frames) {
    // The loop has no end of its own; the routine stops when its Task is dropped.
    for (;;) {
        co_await NextFrame();
        frames.push_back(Time::frameCount());
    }
}

TEST_F(SchedulerTest, NextFrameResumesOnceInEachFollowingFrame) {
    TickUntil(2);
    std::vector<std::int64_t> frames;
    // Declared after frames, so it is destroyed first and the routine never outlives the list it
    // writes to.
    Task counting;
    starter.onUpdate = [&] { counting = CountEveryFrame(frames); };
    scene.Tick();
    EXPECT_THAT(frames, ::testing::IsEmpty()) << "not in the frame it began";
    TickUntil(6);
    EXPECT_THAT(frames, ::testing::ElementsAre(4, 5, 6));
}

Task AtEndOfFrame(const Ref<GameObject>& doomed, std::vector<std::string>& journal) {
    co_await EndOfFrame();
    journal.push_back("end of frame " + std::to_string(Time::frameCount()) +
                      (doomed.alive() ? ", still alive" : ", gone"));
    // Awaited while the end of a frame is being handled, this waits for the end of the next frame,
    // not the same one again.
    co_await EndOfFrame();
    journal.push_back("end of frame " + std::to_string(Time::frameCount()));
}

TEST_F(SchedulerTest, EndOfFrameResumesInTheSameFrameAfterLateUpdateAndBeforeDestroys) {
    TickUntil(1);
    std::vector<std::string> journal;
    GameObject& doomed = scene.CreateGameObject("Doomed");
    const Ref<GameObject> doomedRef(doomed);
    Task waiting;
    starter.onUpdate = [&] {
        // Destroy only requests the removal. The object outlives the routines waiting for the end
        // of this frame, which is what the journal records.
        Destroy(doomed);
        waiting = AtEndOfFrame(doomedRef, journal);
    };
    starter.onLateUpdate = [&] { journal.push_back("late update " + std::to_string(Time::frameCount())); };
    // The first tick is frame 2, where the routine starts. The second does not start another, as
    // onUpdate has been cleared, but resumes the one waiting.
    scene.Tick();
    scene.Tick();

    EXPECT_THAT(journal, ::testing::ElementsAre("late update 2", "end of frame 2, still alive", "late update 3",
                                                "end of frame 3"));
    EXPECT_FALSE(doomedRef.alive());
}

}  // namespace
}  // namespace engine
