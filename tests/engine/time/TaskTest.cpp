// SPDX-License-Identifier: MIT
#include "engine/time/Task.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/time/Time.hpp"
#include "support/LocalProbe.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

using LocalProbe = engine::test::LocalProbe;

// One value for each way of waiting, so that the same cancelling test covers them all.
enum class Wait { NextFrame, EndOfFrame, Delay };

// The call runs the body up to its first wait, so the routine is already pending when the caller
// gets the Task. The flags are held by reference and must outlive it.
Task WaitThenMark(Wait kind, bool& localFreed, bool& resumed) {
    const LocalProbe local(localFreed);
    switch (kind) {
        case Wait::NextFrame:
            co_await NextFrame();
            break;
        case Wait::EndOfFrame:
            co_await EndOfFrame();
            break;
        case Wait::Delay:
            // 150 ms is 9 frames at 60 a second, which the 12 ticks in the cancelling tests
            // outlast.
            co_await Delay(150);
            break;
    }
    resumed = true;
}

class TaskTest : public ::testing::Test {
protected:
    // Counts the routines the scheduler still holds; one left after a cancel would later resume a
    // destroyed body.
    std::size_t pending() { return scene.time().scheduler().pendingCount(); }

    Scene scene;
};

TEST_F(TaskTest, DroppingAWaitingTaskCancelsItAndFreesItsLocals) {
    for (const Wait kind : {Wait::NextFrame, Wait::EndOfFrame, Wait::Delay}) {
        SCOPED_TRACE(static_cast<int>(kind));
        bool localFreed = false;
        bool resumed = false;
        {
            // The Task owns the routine, so the end of this block is what cancels it.
            Task task = WaitThenMark(kind, localFreed, resumed);
            EXPECT_FALSE(task.done());
            EXPECT_EQ(pending(), 1u);
        }
        EXPECT_TRUE(localFreed);
        EXPECT_EQ(pending(), 0u);
        for (int frame = 0; frame < 12; ++frame) {
            scene.Tick();
        }
        EXPECT_FALSE(resumed);
    }
}

TEST_F(TaskTest, CancelEndsTheRoutineAndLeavesAnEmptyTask) {
    bool localFreed = false;
    bool resumed = false;
    Task task = WaitThenMark(Wait::Delay, localFreed, resumed);
    bool completed = false;
    task.OnCompleted([&completed] { completed = true; });

    task.Cancel();
    EXPECT_TRUE(localFreed);
    // A cancelled task is empty: not valid, yet done, so code that polls done() does not wait for
    // it forever.
    EXPECT_FALSE(task.valid());
    EXPECT_TRUE(task.done());
    task.Cancel();  // harmless a second time
    for (int frame = 0; frame < 12; ++frame) {
        scene.Tick();
    }
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(completed) << "a cancelled routine never completes";
}

TEST_F(TaskTest, ReplacingATaskCancelsTheOldRoutine) {
    bool firstFreed = false;
    bool secondFreed = false;
    bool firstResumed = false;
    bool secondResumed = false;
    Task task = WaitThenMark(Wait::NextFrame, firstFreed, firstResumed);
    // The second routine is started before the assignment drops the first, so for a moment both
    // are waiting for the next frame.
    task = WaitThenMark(Wait::NextFrame, secondFreed, secondResumed);
    EXPECT_TRUE(firstFreed);
    scene.Tick();
    EXPECT_FALSE(firstResumed);
    EXPECT_TRUE(secondResumed);
    EXPECT_TRUE(task.done());
}

Task Inner(bool& localFreed, bool& resumed) {
    const LocalProbe local(localFreed);
    // 100 ms is 6 frames, so a single tick leaves it in mid-wait.
    co_await Delay(100);
    resumed = true;
}

Task Outer(bool& innerFreed, bool& innerResumed, bool& outerFreed, bool& outerResumed) {
    const LocalProbe local(outerFreed);
    // The inner Task is a temporary that lives in this routine's frame until the wait is over.
    // Destroying the outer routine therefore destroys the inner one too.
    co_await Inner(innerFreed, innerResumed);
    outerResumed = true;
}

TEST_F(TaskTest, AnAwaitedRoutineResumesItsCallerAndIsCancelledWithIt) {
    struct Case {
        const char* name;
        bool cancel;
    };
    for (const Case& c : {Case{"runs to the end", false}, Case{"cancelled while the inner waits", true}}) {
        SCOPED_TRACE(c.name);
        bool innerFreed = false;
        bool innerResumed = false;
        bool outerFreed = false;
        bool outerResumed = false;
        Task task = Outer(innerFreed, innerResumed, outerFreed, outerResumed);
        scene.Tick();
        if (c.cancel) {
            task.Cancel();
        }
        // With the tick above that makes 9 frames, past the 6 of the inner delay, so a routine
        // that survived the cancel would show.
        for (int frame = 0; frame < 8; ++frame) {
            scene.Tick();
        }
        EXPECT_EQ(innerResumed, !c.cancel);
        EXPECT_EQ(outerResumed, !c.cancel);
        EXPECT_TRUE(innerFreed);
        if (c.cancel) {
            EXPECT_TRUE(outerFreed);
        }
        EXPECT_TRUE(task.done());
        EXPECT_EQ(pending(), 0u);
    }
}

// The co_await makes this a coroutine even when its branch is skipped, so an immediate throw is
// kept in the Task and does not escape from the call.
Task Fail(bool waitFirst) {
    if (waitFirst) {
        co_await NextFrame();
    }
    throw std::runtime_error("the route is empty");
}

Task CatchInner(std::string& caught) {
    try {
        // The inner routine's failure is thrown again here, at the await, where an ordinary catch
        // can take it.
        co_await Fail(true);
    } catch (const std::runtime_error& error) {
        caught = error.what();
    }
}

TEST_F(TaskTest, AnErrorReachesTheAwaitingRoutine) {
    // Set up before the routine starts, so that anything logged during its run is captured.
    LogCapture log;
    std::string caught;
    const Task task = CatchInner(caught);
    scene.Tick();
    EXPECT_EQ(caught, "the route is empty");
    EXPECT_TRUE(task.done());
    EXPECT_THAT(log.lines(), ::testing::IsEmpty()) << "a handled error is nobody's failure";
}

TEST_F(TaskTest, AnUnhandledErrorIsLoggedOnceWithItsOwner) {
    struct Case {
        const char* name;
        bool waitFirst;     // fails in a later frame rather than in its first run
        const char* owner;  // null: nobody names it before it is dropped
        const char* expected;
    };
    const Case cases[] = {
        {"fails in its first run", false, "LeaderCar", "LeaderCar"},
        {"fails in a later frame", true, "LeaderCar", "LeaderCar"},
        {"nobody named", true, nullptr, "an unnamed owner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture for each case keeps the count at one. It stands outside the block below so
        // that it also catches what is logged when the task is dropped.
        LogCapture log;
        {
            Task task = Fail(c.waitFirst);
            if (c.owner) {
                // In the first case the routine has failed before this line, and still the log
                // must carry the name, so the report cannot be written at the moment of the throw.
                task.SetOwnerName(c.owner);
            }
            scene.Tick();
            // The failure has happened by the end of the first tick; another tick shows that it is
            // not reported again.
            scene.Tick();
        }
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr(c.expected));
        EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("the route is empty"));
    }
}

TEST_F(TaskTest, CompletionCallbacksRunWhenTheRoutineEnds) {
    bool localFreed = false;
    bool resumed = false;
    Task task = WaitThenMark(Wait::NextFrame, localFreed, resumed);
    int calls = 0;
    task.OnCompleted([&calls] { ++calls; });
    EXPECT_EQ(calls, 0);
    scene.Tick();
    EXPECT_EQ(calls, 1);
    task.OnCompleted([&calls] { ++calls; });
    // Two and not three: the late callback runs alone, and the first is not run again.
    EXPECT_EQ(calls, 2) << "at once for a routine that has ended";

    const Task empty;
    EXPECT_TRUE(empty.done());
    EXPECT_FALSE(empty.valid());
}

}  // namespace
}  // namespace engine
