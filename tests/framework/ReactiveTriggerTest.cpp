// SPDX-License-Identifier: MIT
#include "framework/ReactiveTrigger.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Tamber::Reactive {
namespace {

using ::testing::ElementsAre;

TEST(ReactiveTrigger, NeverReplaysAndCallsSubscribersOncePerSignalInOrder) {
    ReactiveTrigger trigger;
    trigger.Notify();  // nobody listening: lost
    std::vector<std::string> journal;
    const engine::Subscription a = trigger.Subscribe([&journal] { journal.push_back("a"); });
    const engine::Subscription b = trigger.Subscribe([&journal] { journal.push_back("b"); });
    // Unlike a ReactiveEvent, a trigger has no value to replay, so subscribing calls nothing and
    // the earlier signal does not come back.
    EXPECT_THAT(journal, ::testing::IsEmpty());

    trigger.Notify();
    trigger.Notify();
    // Each signal finishes its whole round before the next begins, which gives a, b, a, b and not
    // a, a, b, b.
    EXPECT_THAT(journal, ElementsAre("a", "b", "a", "b"));
}

TEST(ReactiveTrigger, ToleratesAnEmptyAction) {
    ReactiveTrigger trigger;
    int calls = 0;
    // Placed ahead of the counting subscriber, so a failure on the empty action would keep the
    // count at 0.
    const engine::Subscription empty = trigger.Subscribe({});
    const engine::Subscription counting = trigger.Subscribe([&calls] { ++calls; });
    trigger.Notify();
    EXPECT_EQ(calls, 1);
}

TEST(ReactiveTrigger, AHandleDisposedInsideItsActionStopsLaterSignals) {
    ReactiveTrigger trigger;
    int calls = 0;
    engine::Subscription self;
    // The action needs self to be assigned. That holds here because subscribing never calls it;
    // the first signal comes afterwards.
    self = trigger.Subscribe([&] {
        ++calls;
        self->Dispose();
        // If disposing took effect only after the round, this call would enter the action again
        // and never stop.
        trigger.Notify();  // nested, after leaving
    });
    trigger.Notify();
    trigger.Notify();
    EXPECT_EQ(calls, 1);
}

TEST(ReactiveTrigger, AnErrorInAnActionReachesTheNotifierAndSkipsTheRest) {
    ReactiveTrigger trigger;
    int later = 0;
    // Order decides the outcome: the throwing action comes first, so the counter behind it is
    // never reached.
    const engine::Subscription failing = trigger.Subscribe([] { throw std::runtime_error("tap on nothing"); });
    const engine::Subscription counting = trigger.Subscribe([&later] { ++later; });
    EXPECT_THROW(trigger.Notify(), std::runtime_error);
    EXPECT_EQ(later, 0);
}

TEST(ReactiveTrigger, RefusesUseAfterDispose) {
    ReactiveTrigger trigger;
    int calls = 0;
    const engine::Subscription before = trigger.Subscribe([&calls] { ++calls; });
    trigger.Dispose();
    // Stricter than ReactiveEvent, which still accepts Notify and Subscribe after Dispose: here
    // both throw.
    EXPECT_THROW(trigger.Notify(), engine::ObjectDisposedError);
    // The cast marks the returned handle as deliberately ignored, since only the error matters.
    EXPECT_THROW(static_cast<void>(trigger.Subscribe([] {})), engine::ObjectDisposedError);
    EXPECT_EQ(calls, 0);
}

TEST(ReactiveTrigger, ListenersOnlySeeTheReadOnlyFace) {
    ReactiveTrigger trigger;
    IReadOnlyReactiveTrigger& readOnly = trigger;
    int calls = 0;
    // Subscribed through the interface but signalled through the trigger, which shows that both
    // share one list of subscribers.
    const engine::Subscription handle = readOnly.Subscribe([&calls] { ++calls; });
    trigger.Notify();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Tamber::Reactive
