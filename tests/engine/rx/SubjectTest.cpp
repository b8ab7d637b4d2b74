// SPDX-License-Identifier: MIT
#include "engine/rx/Subject.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;

// Pins down a stream that stores no value: subscribers hear only what is pushed while they are
// attached, in the order they subscribed. Handles control the attachment, and a subscriber may
// leave, or make others leave, in the middle of a notification without disturbing those that stay.
// Completing and disposing differ: after completion a push is ignored, after disposal pushing and
// subscribing throw.
TEST(Subject, DeliversOnlyWhatIsPushedAfterSubscribingInSubscriptionOrder) {
    Subject<int> subject;
    std::vector<std::string> journal;
    subject.OnNext(1);
    const Subscription a = subject.Subscribe([&](const int& v) { journal.push_back("a" + std::to_string(v)); });
    const Subscription b = subject.Subscribe([&](const int& v) { journal.push_back("b" + std::to_string(v)); });
    EXPECT_THAT(journal, ::testing::IsEmpty());
    subject.OnNext(2);
    EXPECT_THAT(journal, ElementsAre("a2", "b2"));
}

TEST(Subject, ASubscriptionDisposedInItsOwnCallbackHearsNothingMore) {
    Subject<int> subject;
    std::vector<int> seen;
    Subscription self;
    self = subject.Subscribe([&](const int& v) {
        seen.push_back(v);
        // No null check is needed, since a subject replays nothing and the handle is assigned
        // before the first push.
        self->Dispose();
        // Pushing 1 sends 11 from inside the callback. The counting subscriber hears 11, then 1,
        // then the later 2, which makes three.
        subject.OnNext(v + 10);  // nested, after leaving
    });
    int other = 0;
    const Subscription counting = subject.Subscribe([&other](const int&) { ++other; });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_THAT(seen, ElementsAre(1));
    EXPECT_EQ(other, 3) << "the others hear the nested value, the outer one and the next";
    EXPECT_EQ(subject.observerCount(), 1u);
}

TEST(Subject, DroppingTheLastHandleDetaches) {
    Subject<int> subject;
    int calls = 0;
    Subscription handle = subject.Subscribe([&calls](const int&) { ++calls; });
    subject.OnNext(1);
    handle.reset();
    subject.OnNext(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(subject.observerCount(), 0u);
}

TEST(Subject, CompletionReachesSubscribersAndDetachesThem) {
    Subject<int> subject;
    std::vector<std::string> journal;
    const Subscription handle = subject.Subscribe([&](const int& v) { journal.push_back(std::to_string(v)); },
                                                  [&] { journal.push_back("completed"); });
    subject.OnCompleted();
    // Pushing after completion is silently ignored rather than refused with an exception.
    subject.OnNext(1);
    EXPECT_THAT(journal, ElementsAre("completed"));
}

TEST(Subject, RefusesUseAfterDispose) {
    Subject<int> subject;
    int calls = 0;
    const Subscription before = subject.Subscribe([&calls](const int&) { ++calls; });
    const Observable<int> observable = subject.AsObservable();
    subject.Dispose();

    EXPECT_TRUE(subject.isDisposed());
    EXPECT_THROW(subject.OnNext(1), ObjectDisposedError);
    EXPECT_THROW(static_cast<void>(subject.Subscribe([](const int&) {})), ObjectDisposedError);
    // A stream taken before the disposal refuses as well, so holding on to one does not get round
    // it.
    EXPECT_THROW(static_cast<void>(observable.Subscribe([](const int&) {})), ObjectDisposedError);
    EXPECT_EQ(calls, 0);
    before->Dispose();  // an old handle stays safe to dispose
}

TEST(Subject, SubscribersLeavingInAnyOrderLeaveTheOthersInTheirOrder) {
    Subject<int> subject;
    std::vector<int> heard;
    // Filled with null handles up front, so the sender can index it by reference and the loop can
    // assign in place.
    std::vector<Subscription> handles(12);
    // The first one sends away two later ones in the middle of a notification.
    const Subscription sender = subject.Subscribe([&handles](const int&) {
        // One leaves by Dispose and one by dropping its handle, which covers both ways out. The
        // second push repeats this on a disposed and on an empty handle, and neither may change
        // the count.
        handles[9]->Dispose();
        handles[10].reset();
    });
    for (int i = 0; i < 12; ++i) {
        handles[static_cast<std::size_t>(i)] = subject.Subscribe([&heard, i](const int&) { heard.push_back(i); });
    }
    for (const int leaving : {7, 3, 5, 1, 11}) {
        handles[static_cast<std::size_t>(leaving)].reset();
    }
    // Seven of the twelve are left (0, 2, 4, 6, 8, 9 and 10), plus the sender.
    EXPECT_EQ(subject.observerCount(), 8u);

    subject.OnNext(1);
    // The sender subscribed first, so 9 and 10 are gone before their turn comes in this same
    // round.
    EXPECT_THAT(heard, ElementsAre(0, 2, 4, 6, 8));
    EXPECT_EQ(subject.observerCount(), 6u);
    heard.clear();
    subject.OnNext(2);
    EXPECT_THAT(heard, ElementsAre(0, 2, 4, 6, 8));

    subject.OnCompleted();
    EXPECT_EQ(subject.observerCount(), 0u);
    for (const Subscription& handle : handles) {
        if (handle) {
            handle->Dispose();  // after completion, leaving counts nothing twice
        }
    }
    sender->Dispose();
    EXPECT_EQ(subject.observerCount(), 0u);
}

}  // namespace
}  // namespace engine
