// SPDX-License-Identifier: MIT
#include "framework/BaseDisposable.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/time/Task.hpp"
#include "framework/IAwaiter.hpp"
#include "framework/IDisposableAwaiter.hpp"
#include "support/LocalProbe.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tamber::Framework {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Journal = std::vector<std::string>;

// It notes its name on every call and has no guard of its own, so a clean-up that ran twice would
// show up twice in the journal.
class Leaf final : public engine::IDisposable {
public:
    Leaf(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void Dispose() override { _journal.push_back(_name); }

private:
    Journal& _journal;
    std::string _name;
};

// An entity of the tree: notes its own clean-up, and fails it when asked.
class Node : public BaseDisposable {
public:
    Node(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    bool failOnDispose = false;

protected:
    // The note is written before the throw, so the journal shows that the clean-up was reached
    // even when it fails.
    void OnDispose() override {
        _journal.push_back(_name + ".OnDispose");
        if (failOnDispose) {
            throw std::runtime_error("view was already gone");
        }
    }

private:
    Journal& _journal;
    std::string _name;
};

// A type of its own, because the log lines under test name the concrete class of the owner and not
// its base.
class LevelPm final : public Node {
public:
    using Node::Node;
};

// An operation the test finishes by hand.
class ManualOperation : public IDisposableAwaiter {
public:
    bool IsCompleted() const override { return _completed; }
    void GetResult() override {}
    // A continuation added after the end runs at once; an earlier one waits for Complete.
    void OnCompleted(std::function<void()> continuation) override {
        if (_completed) {
            continuation();
        } else {
            _continuations.push_back(std::move(continuation));
        }
    }
    // Cancelling drops the waiting continuations without running them, and the count tells a test
    // whether the owner did it.
    void Dispose() override {
        ++disposals;
        _continuations.clear();
    }
    // The flag is set first, so a continuation that adds another one sees it run straight away.
    // The list is moved out before the walk, so nothing a continuation does can change it
    // underneath, and a second call finds it empty.
    void Complete() {
        _completed = true;
        for (auto& continuation : std::exchange(_continuations, {})) {
            continuation();
        }
    }

    int disposals = 0;

private:
    bool _completed = false;
    std::vector<std::function<void()>> _continuations;
};

// The same, seen only as a plain awaiter: it cannot be cancelled, only ignored.
class PlainOperation final : public IAwaiter {
public:
    // It forwards to a ManualOperation but offers no Dispose, so an owner that must silence it has
    // to do so in the handle it gives back.
    bool IsCompleted() const override { return _inner.IsCompleted(); }
    void GetResult() override {}
    void OnCompleted(std::function<void()> continuation) override { _inner.OnCompleted(std::move(continuation)); }
    void Complete() { _inner.Complete(); }

private:
    ManualOperation _inner;
};

using LocalProbe = engine::test::LocalProbe;

// With 0 frames it never waits and ends without suspending. Otherwise the two flags tell its ends
// apart: a cancelled routine frees its local but never sets resumed.
engine::Task WaitFrames(int frames, bool& localFreed, bool& resumed) {
    const LocalProbe local(localFreed);
    for (int i = 0; i < frames; ++i) {
        co_await engine::NextFrame();
    }
    resumed = true;
}

class BaseDisposableTest : public ::testing::Test {
protected:
    std::shared_ptr<Node> MakeNode(const std::string& name) { return std::make_shared<Node>(journal, name); }

    engine::Scene scene;
    Journal journal;
};

TEST_F(BaseDisposableTest, DisposesWhatItOwnsNewestFirstThenItself) {
    const auto owner = MakeNode("Owner");
    const auto a = owner->AddUnsafe(std::make_shared<Leaf>(journal, "A"));
    const auto b = owner->AddUnsafe(MakeNode("B"));
    const auto c = owner->AddUnsafe(std::make_shared<Leaf>(journal, "C"));
    // Checked while compiling: a caller who adds a Node gets a Node back, not a pointer to the
    // disposable base.
    static_assert(std::is_same_v<decltype(b), const std::shared_ptr<Node>>, "handed back with its own type");
    ASSERT_NE(a, nullptr);

    owner->Dispose();
    // The owner's children go in reverse order of adding, and B finishes its own clean-up in its
    // turn before A is touched. The owner's own clean-up comes last.
    EXPECT_THAT(journal, ElementsAre("C", "B.OnDispose", "A", "Owner.OnDispose"));
    EXPECT_TRUE(owner->isDisposed());
    EXPECT_TRUE(b->isDisposed());
}

TEST_F(BaseDisposableTest, ASecondDisposeDoesNothing) {
    const auto owner = MakeNode("Owner");
    owner->AddUnsafe(std::make_shared<Leaf>(journal, "A"));
    owner->Dispose();
    owner->Dispose();
    EXPECT_THAT(journal, ElementsAre("A", "Owner.OnDispose"));
}

TEST_F(BaseDisposableTest, AChildDisposedEarlyIsDisposedAgainHarmlessly) {
    const auto owner = MakeNode("Owner");
    const auto child = owner->AddUnsafe(MakeNode("Child"));
    // The grandchild would be noted twice if the child went through its children again when the
    // owner disposes it.
    const auto grandchild = child->AddUnsafe(std::make_shared<Leaf>(journal, "Grandchild"));
    child->Dispose();
    owner->Dispose();
    EXPECT_THAT(journal, ElementsAre("Grandchild", "Child.OnDispose", "Owner.OnDispose"));
}

TEST_F(BaseDisposableTest, RefusesNewWorkOnceDisposed) {
    const auto owner = MakeNode("Owner");
    owner->Dispose();
    // This removes the owner's own entry, so an empty journal later can only mean that the refused
    // leaf was not disposed.
    journal.clear();
    LogCapture log;

    EXPECT_EQ(owner->AddUnsafe(std::make_shared<Leaf>(journal, "Late")), nullptr);
    // Even a null pointer logs "disposed" here, though a live owner ignores it silently, so being
    // disposed is checked before being null.
    EXPECT_EQ(owner->AddUnsafe(std::shared_ptr<Leaf>()), nullptr);
    bool localFreed = false;
    bool resumed = false;
    EXPECT_EQ(owner->KeepOperation(WaitFrames(1, localFreed, resumed)), nullptr);
    EXPECT_EQ(owner->KeepOperation(std::make_shared<ManualOperation>()), nullptr);
    const engine::Ref<engine::GameObject> object(scene.CreateGameObject("View"));
    EXPECT_FALSE(owner->AttachComponent(object));

    // One line for each of the five refusals above: two additions, two operations and one engine
    // object.
    EXPECT_EQ(log.lines(), std::vector<engine::LogLine>(5, engine::LogLine{LogLevel::Info, "disposed"}));
    EXPECT_THAT(journal, IsEmpty()) << "what was refused stays the caller's, undisposed";
    // Disposing once more and running a frame gives a refused object or routine its chance to be
    // touched after all. The view must still be alive and the routine must not get past its wait.
    owner->Dispose();
    scene.Tick();
    EXPECT_TRUE(object.alive());
    EXPECT_TRUE(localFreed) << "a refused routine does not run on for a disposed owner";
    EXPECT_FALSE(resumed);
}

TEST_F(BaseDisposableTest, AdoptingNothingIsQuietlyIgnored) {
    const auto owner = MakeNode("Owner");
    // Adding null to a live owner leaves no log line, unlike keeping a null operation or attaching
    // a null engine object.
    LogCapture log;
    EXPECT_EQ(owner->AddUnsafe(std::shared_ptr<Leaf>()), nullptr);
    EXPECT_EQ(owner->AddUnsafe(std::shared_ptr<Node>()), nullptr);
    owner->Dispose();
    EXPECT_THAT(log.lines(), IsEmpty());
    EXPECT_THAT(journal, ElementsAre("Owner.OnDispose"));
}

TEST_F(BaseDisposableTest, AFailingCleanUpIsLoggedOnceAndTheViewsAreStillDestroyed) {
    const auto level = std::make_shared<LevelPm>(journal, "Level");
    level->failOnDispose = true;
    level->AddUnsafe(std::make_shared<Leaf>(journal, "Subscription"));
    const auto first = level->AttachComponent(engine::Ref<engine::GameObject>(scene.CreateGameObject("Home")));
    const auto second = level->AttachComponent(engine::Ref<engine::GameObject>(scene.CreateGameObject("Finish")));
    LogCapture log;

    level->Dispose();
    // The children go before the failing clean-up, and its error is caught and logged by Dispose
    // without reaching the caller.
    EXPECT_THAT(journal, ElementsAre("Subscription", "Level.OnDispose"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_THAT(log.lines()[0].text, ::testing::StartsWith("This exception can be ignored. Disposable of LevelPm: "));
    EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("view was already gone"));
    // The engine's ordinary destroy: gone at the end of the frame.
    EXPECT_TRUE(first->destroyPending());
    scene.Tick();
    EXPECT_FALSE(first.alive());
    EXPECT_FALSE(second.alive());
}

TEST_F(BaseDisposableTest, EngineObjectsAlreadyDestroyedAreSkippedAndNullOnesRefused) {
    const auto owner = MakeNode("Owner");
    engine::GameObject& gone = scene.CreateGameObject("Gone");
    const auto kept = owner->AttachComponent(engine::Ref<engine::GameObject>(gone));
    // The object is gone at once here, with no frame in between, so the owner is left holding a
    // dead reference.
    scene.DestroyImmediate(gone);
    LogCapture log;

    EXPECT_FALSE(owner->AttachComponent(engine::Ref<engine::GameObject>()));
    // A reference to a destroyed object is refused just like an empty one. The two log lines come
    // from these two calls, which shows that Dispose skipped the dead object without a word.
    EXPECT_FALSE(owner->AttachComponent(kept));
    owner->Dispose();
    scene.Tick();
    EXPECT_EQ(log.lines(), std::vector<engine::LogLine>(2, engine::LogLine{LogLevel::Info, "can't add null object"}));
}

TEST_F(BaseDisposableTest, ACompletedOperationIsHandedBackUntracked) {
    const auto owner = MakeNode("Owner");
    const auto done = std::make_shared<ManualOperation>();
    done->Complete();
    // The very same pointer comes back, as there is nothing left to wait for or cancel.
    EXPECT_EQ(owner->KeepOperation(done), done);

    bool localFreed = false;
    bool resumed = false;
    // The routine runs as soon as it is called, so with no frame to wait for it is complete before
    // the owner sees it.
    const auto finishedTask = owner->KeepOperation(WaitFrames(0, localFreed, resumed));
    ASSERT_NE(finishedTask, nullptr);
    EXPECT_TRUE(finishedTask->IsCompleted());

    LogCapture log;
    // Null operations are refused with a log line of level Info, whichever overload receives them.
    EXPECT_EQ(owner->KeepOperation(std::shared_ptr<IAwaiter>()), nullptr);
    EXPECT_EQ(owner->KeepOperation(engine::Task()), nullptr);
    EXPECT_EQ(log.lines(),
              std::vector<engine::LogLine>(2, engine::LogLine{LogLevel::Info, "can't keep null operation"}));

    owner->Dispose();
    EXPECT_EQ(done->disposals, 0) << "disposing the owner does not touch it";
}

TEST_F(BaseDisposableTest, DisposingCancelsPendingOperationsSoTheirContinuationsNeverRun) {
    const auto owner = MakeNode("Owner");
    bool localFreed = false;
    bool resumed = false;
    // One operation of each kind: a routine, an awaiter that can be cancelled, and one that
    // cannot.
    const auto routine = owner->KeepOperation(WaitFrames(3, localFreed, resumed));
    const auto manual = std::make_shared<ManualOperation>();
    const auto keptManual = owner->KeepOperation(manual);
    const auto plain = std::make_shared<PlainOperation>();
    const auto keptPlain = owner->KeepOperation(plain);
    int continued = 0;
    // Continuations are added to the handles the owner gave back, not to the operations
    // themselves, because it is through the handle that the owner can keep them from running.
    keptManual->OnCompleted([&continued] { ++continued; });
    keptPlain->OnCompleted([&continued] { ++continued; });
    // One frame of three passes, so the routine is cancelled partway through and not before its
    // first wait.
    scene.Tick();

    owner->Dispose();
    EXPECT_TRUE(localFreed);
    EXPECT_EQ(manual->disposals, 1);
    // Finishing both by hand after the disposal must reach nobody. The plain one was never told to
    // stop, so only its handle can hold the continuation back.
    manual->Complete();
    plain->Complete();
    // Five frames are more than the routine had left, so it would have resumed by now if it were
    // still scheduled.
    for (int i = 0; i < 5; ++i) {
        scene.Tick();
    }
    EXPECT_FALSE(resumed);
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(scene.time().scheduler().pendingCount(), 0u);
}

TEST_F(BaseDisposableTest, AnOperationThatEndsIsNoLongerCancelledByDisposal) {
    const auto owner = MakeNode("Owner");
    const auto manual = std::make_shared<ManualOperation>();
    owner->KeepOperation(manual);
    // Once complete, the operation is no longer the owner's to cancel, so the count stays at 0.
    manual->Complete();
    owner->Dispose();
    EXPECT_EQ(manual->disposals, 0);
}

// It waits a frame before throwing, so the failure happens inside a tick, when no caller is there
// to catch it.
engine::Task FailAfterAFrame() {
    co_await engine::NextFrame();
    throw std::runtime_error("no gate at that index");
}

TEST_F(BaseDisposableTest, AKeptRoutineThatFailsIsLoggedWithItsOwner) {
    const auto level = std::make_shared<LevelPm>(journal, "Level");
    LogCapture log;
    level->KeepOperation(FailAfterAFrame());
    scene.Tick();
    ASSERT_EQ(log.lines().size(), 1u);
    // Unlike a failing OnDispose, which is logged as Info, a failed routine is an Error. The line
    // carries both the owner's class and the exception's text.
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("LevelPm"));
    EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("no gate at that index"));
    level->Dispose();
}

// The routine is itself kept by the owner it disposes, so it is cancelled while it is running. It
// cannot be freed in the middle of a statement, so it goes on to its next wait and ends there.
engine::Task DisposeOwnerAfterAFrame(BaseDisposable& owner, bool& localFreed, int& steps) {
    const LocalProbe local(localFreed);
    co_await engine::NextFrame();
    owner.Dispose();
    ++steps;
    co_await engine::NextFrame();
    ++steps;
}

TEST_F(BaseDisposableTest, ARoutineThatDisposesItsOwnOwnerStopsAtItsNextWait) {
    const auto owner = MakeNode("Owner");
    bool localFreed = false;
    int steps = 0;
    owner->KeepOperation(DisposeOwnerAfterAFrame(*owner, localFreed, steps));
    for (int i = 0; i < 3; ++i) {
        scene.Tick();
    }
    // The first step follows Dispose directly and still runs; the second lies behind the next wait
    // and never does.
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(localFreed);
    EXPECT_THAT(journal, ElementsAre("Owner.OnDispose"));
}

TEST_F(BaseDisposableTest, AnOperationKeptByAnOwnerThatIsDroppedUndisposedFindsNobodyToTell) {
    auto owner = MakeNode("Owner");
    bool localFreed = false;
    bool resumed = false;
    const auto routine = owner->KeepOperation(WaitFrames(1, localFreed, resumed));
    const auto manual = std::make_shared<ManualOperation>();
    const auto keptManual = owner->KeepOperation(manual);
    // This was the only pointer to the owner, which now goes without Dispose having been called.
    // The routine and the manual operation live on in the handles the test holds.
    owner.reset();

    // Both outlive their owner here; finishing them must not reach into it.
    scene.Tick();
    manual->Complete();
    // Nothing was cancelled, so the routine finishes as usual although its owner is gone.
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(routine->IsCompleted());
}

TEST_F(BaseDisposableTest, AnErrorWhileDisposingAChildLeavesAtOnce) {
    class Exploding final : public engine::IDisposable {
    public:
        void Dispose() override { throw std::logic_error("double free of a car"); }
    };
    const auto owner = MakeNode("Owner");
    owner->AddUnsafe(std::make_shared<Leaf>(journal, "First"));
    owner->AddUnsafe(std::make_shared<Exploding>());
    owner->AddUnsafe(std::make_shared<Leaf>(journal, "Last"));

    // An error from a child is passed on to the caller, while one from the owner's own OnDispose
    // is caught and logged.
    EXPECT_THROW(owner->Dispose(), std::logic_error);
    // Going from newest to oldest, "Last" is disposed, the next child throws, and neither "First"
    // nor the owner's OnDispose gets a turn.
    EXPECT_THAT(journal, ElementsAre("Last"));
    // The owner counts as disposed from the first attempt on, so this call neither throws nor goes
    // on with what was left.
    owner->Dispose();  // not retried
    EXPECT_THAT(journal, ElementsAre("Last"));
}

}  // namespace
}  // namespace Tamber::Framework
