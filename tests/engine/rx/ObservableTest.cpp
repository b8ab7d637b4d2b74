// SPDX-License-Identifier: MIT
#include "engine/rx/Observable.hpp"

#include "engine/rx/EveryUpdate.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/scene/Scene.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;

// Collects what a stream delivers, completion included.
struct Journal {
    // Values and the completion go into one list, so a test can check their order as well as their
    // content.
    std::vector<std::string> lines;

    // Both callbacks hold a pointer to this journal, so it must outlive the subscription. The
    // tests declare the journal before the handle, which makes the handle go first. The caller has
    // to keep the returned handle, because dropping the last one detaches.
    Subscription Follow(const Observable<int>& stream) {
        return stream.Subscribe([this](const int& v) { lines.push_back(std::to_string(v)); },
                                [this] { lines.push_back("completed"); });
    }
};

TEST(Observable, SkipDropsTheFirstValuesOfEachSubscriptionOnItsOwn) {
    Subject<int> subject;
    Journal early;
    Journal late;
    const Subscription a = early.Follow(subject.AsObservable().Skip(2));
    subject.OnNext(1);
    // The late journal joins after 1 and so drops 2 and 3, while the early one has already used up
    // one skip on 1 and drops only 2. A skip count shared between subscriptions would let the late
    // one hear 3 as well.
    const Subscription b = late.Follow(subject.AsObservable().Skip(2));
    for (const int v : {2, 3, 4}) {
        subject.OnNext(v);
    }
    EXPECT_THAT(early.lines, ElementsAre("3", "4"));
    EXPECT_THAT(late.lines, ElementsAre("4"));
}

TEST(Observable, WherePassesOnlyMatchingValues) {
    Subject<int> subject;
    Journal even;
    const Subscription a = even.Follow(subject.AsObservable().Where([](const int& v) { return v % 2 == 0; }));
    for (const int v : {1, 2, 3, 4}) {
        subject.OnNext(v);
    }
    subject.OnCompleted();
    EXPECT_THAT(even.lines, ElementsAre("2", "4", "completed"));
}

TEST(Observable, FirstPassesOneValueThenCompletesAndDetaches) {
    struct Case {
        const char* name;
        // Builds the stream under test from the subject, so one loop can run each chain of
        // operators over the same four values.
        std::function<Observable<int>(const Observable<int>&)> shape;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"first", [](const Observable<int>& s) { return s.First(); }, {"1", "completed"}},
        {"first even",
         [](const Observable<int>& s) { return s.Where([](const int& v) { return v % 2 == 0; }).First(); },
         {"2", "completed"}},
        {"first after skipping one", [](const Observable<int>& s) { return s.Skip(1).First(); }, {"2", "completed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Subject<int> subject;
        Journal journal;
        const Subscription handle = journal.Follow(c.shape(subject.AsObservable()));
        for (const int v : {1, 2, 3, 4}) {
            subject.OnNext(v);
        }
        EXPECT_EQ(journal.lines, c.expected);
        // The handle is still held here, so the count can only fall to zero if First detaches from
        // the subject by itself.
        EXPECT_EQ(subject.observerCount(), 0u);
    }
}

TEST(Observable, FirstOfAReplayingSourceTakesTheReplayAndLetsGoAtOnce) {
    ReactiveProperty<int> value(9);
    Journal journal;
    // The replay of 9 arrives inside Subscribe, before a handle has been returned. First must
    // therefore be able to complete and let go of the source while it is still subscribing.
    const Subscription handle = journal.Follow(value.AsObservable().First());
    EXPECT_THAT(journal.lines, ElementsAre("9", "completed"));
    EXPECT_EQ(value.observerCount(), 0u);
    value.SetValue(10);
    EXPECT_THAT(journal.lines, ElementsAre("9", "completed"));

    // Skipping the replay makes it wait for the next change.
    Journal next;
    const Subscription waiting = next.Follow(value.AsObservable().Skip(1).First());
    EXPECT_EQ(value.observerCount(), 1u);
    value.SetValue(11);
    value.SetValue(12);
    EXPECT_THAT(next.lines, ElementsAre("11", "completed"));
    EXPECT_EQ(value.observerCount(), 0u);
}

TEST(Observable, DisposingFirstBeforeAnyValueDetachesSilently) {
    Subject<int> subject;
    Journal journal;
    Subscription handle = journal.Follow(subject.AsObservable().First());
    EXPECT_EQ(subject.observerCount(), 1u);
    // Disposing is not completing: the journal stays empty, without even a "completed" line.
    // Dropping the handle afterwards must be harmless too.
    handle->Dispose();
    EXPECT_EQ(subject.observerCount(), 0u);
    subject.OnNext(1);
    handle.reset();
    EXPECT_TRUE(journal.lines.empty());
}

TEST(EveryUpdate, DeliversTheFrameNumberOncePerFrame) {
    Scene scene;
    std::vector<std::int64_t> frames;
    const Subscription every = EveryUpdate().Subscribe([&frames](const std::int64_t& f) { frames.push_back(f); });
    std::vector<std::int64_t> third;
    // Skip uses up frames 1 and 2, First takes 3 and detaches, so frame 4 adds nothing.
    const Subscription once =
        EveryUpdate().Skip(2).First().Subscribe([&third](const std::int64_t& f) { third.push_back(f); });
    for (int i = 0; i < 4; ++i) {
        scene.Tick();
    }
    EXPECT_THAT(frames, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(third, ElementsAre(3));
}

}  // namespace
}  // namespace engine
