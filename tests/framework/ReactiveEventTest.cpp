// SPDX-License-Identifier: MIT
#include "framework/ReactiveEvent.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tamber::Reactive {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// How each way of subscribing sees a fresh event and then three notifications.
TEST(ReactiveEvent, EachSubscribeKindSeesItsShareOfTheNotifications) {
    struct Case {
        const char* name;
        // The three ways of subscribing share one signature, so a single member pointer type can
        // hold any of them.
        engine::Subscription (ReactiveEvent<int>::*subscribe)(ReactiveEvent<int>::Action);
        std::vector<int> expected;
    };
    // Subscribe replays the current value at once, which is 0 for a fresh int event. The skipping
    // forms wait for the first notification, and the once form stops after it, so it sees 1 but
    // not 2 or 3.
    const Case cases[] = {
        {"Subscribe", &ReactiveEvent<int>::Subscribe, {0, 1, 2, 3}},
        {"SubscribeWithSkip", &ReactiveEvent<int>::SubscribeWithSkip, {1, 2, 3}},
        {"SubscribeOnceWithSkip", &ReactiveEvent<int>::SubscribeOnceWithSkip, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReactiveEvent<int> event;
        std::vector<int> seen;
        // The parentheses are required, since a call binds tighter than the member pointer
        // operator. The handle is kept in a local so that it can be disposed after the
        // notifications.
        const engine::Subscription handle = (event.*c.subscribe)([&seen](const int& v) { seen.push_back(v); });
        for (const int v : {1, 2, 3}) {
            event.Notify(v);
        }
        EXPECT_EQ(seen, c.expected);
        handle->Dispose();  // harmless also for the one that ended by itself
    }
}

TEST(ReactiveEvent, NotifyAlwaysNotifiesEvenWithTheSameValue) {
    ReactiveEvent<int> event;
    std::vector<int> a;
    std::vector<int> b;
    const engine::Subscription first = event.SubscribeWithSkip([&a](const int& v) { a.push_back(v); });
    const engine::Subscription second = event.Subscribe([&b](const int& v) { b.push_back(v); });
    event.Notify(5);
    // An equal value is not filtered out: the second 5 is delivered like the first.
    event.Notify(5);
    EXPECT_THAT(a, ElementsAre(5, 5));
    // The leading 0 is the replay on subscribing, which the skipping subscriber above does not
    // get.
    EXPECT_THAT(b, ElementsAre(0, 5, 5));
}

TEST(ReactiveEvent, StartsAtItsInitialValueWithoutTellingAnyone) {
    ReactiveEvent<std::string> event("level_start");
    std::vector<std::string> seen;
    const engine::Subscription skip =
        event.SubscribeWithSkip([&seen](const std::string& v) { seen.push_back("skip " + v); });
    // Checked before the second subscription, so a replay to the skipping subscriber cannot be
    // mistaken for the other's.
    EXPECT_THAT(seen, IsEmpty());
    const engine::Subscription all = event.Subscribe([&seen](const std::string& v) { seen.push_back("all " + v); });
    EXPECT_THAT(seen, ElementsAre("all level_start"));

    ReactiveEvent<std::shared_ptr<int>> empty;
    // Starts false, so it turns true only if the action really ran and was handed a null pointer.
    // A null current value is therefore replayed like any other.
    bool sawNull = false;
    const engine::Subscription nulls =
        empty.Subscribe([&sawNull](const std::shared_ptr<int>& v) { sawNull = v == nullptr; });
    EXPECT_TRUE(sawNull);
}

TEST(ReactiveEvent, AMultiValueNotifyIsOneCallWithTheValuesInOrder) {
    using Parameters = std::map<std::string, std::string>;
    ReactiveEvent<std::string, Parameters> custom;
    std::vector<std::string> seen;
    const engine::Subscription handle =
        custom.SubscribeWithSkip([&seen](const std::string& name, const Parameters& parameters) {
            // An empty map has no first element to read, hence the check before begin is
            // dereferenced.
            seen.push_back(name + ":" + (parameters.empty() ? "" : parameters.begin()->second));
        });
    custom.Notify("rate", {{"stars", "5"}});
    custom.Notify("rate", {{"stars", "5"}});
    EXPECT_THAT(seen, ElementsAre("rate:5", "rate:5"));

    // The constructor takes one initial value per type, and Subscribe replays them together in a
    // single call, giving 1one!.
    ReactiveEvent<int, std::string, bool> three(1, "one", true);
    std::string replayed;
    const engine::Subscription replay = three.Subscribe([&replayed](const int& n, const std::string& s, const bool& b) {
        replayed = std::to_string(n) + s + (b ? "!" : "?");
    });
    EXPECT_EQ(replayed, "1one!");
    three.Notify(2, "two", false);
    EXPECT_EQ(replayed, "2two?");

    ReactiveEvent<int, int, int, int> four;
    std::vector<int> values;
    const engine::Subscription once =
        four.SubscribeOnceWithSkip([&values](const int& a, const int& b, const int& c, const int& d) {
            values = {a, b, c, d};
        });
    // Ends the once subscription, so the next call leaves the collected values at 1, 2, 3, 4.
    four.Notify(1, 2, 3, 4);
    four.Notify(5, 6, 7, 8);
    EXPECT_THAT(values, ElementsAre(1, 2, 3, 4));
    // The event still stores what it was last notified with, although no subscriber was left to
    // receive it.
    EXPECT_EQ(four.Value().arg4, 8);
}

TEST(ReactiveEvent, EmptyActionsOnTheWiderFormsLeaveTheOthersTheirDeliveries) {
    ReactiveEvent<int, int> pair;
    // This form replays immediately, so the empty action must already be tolerated here and not
    // just in Notify.
    const engine::Subscription a = pair.Subscribe({});
    const engine::Subscription b = pair.SubscribeWithSkip({});
    const engine::Subscription c = pair.SubscribeOnceWithSkip({});
    std::vector<int> seen;
    // Subscribed last, so each round has to get past the empty actions before it arrives here.
    const engine::Subscription d = pair.SubscribeWithSkip([&seen](const int& x, const int& y) {
        seen.push_back(x);
        seen.push_back(y);
    });
    pair.Notify(1, 2);
    pair.Notify(3, 4);
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 4));
}

TEST(ReactiveEvent, AHandleDisposedInsideItsActionStopsLaterDeliveries) {
    ReactiveEvent<int> event;
    std::vector<int> seen;
    // Declared on its own because the action refers to the handle that subscribing has yet to
    // return.
    engine::Subscription self;
    // The skipping form matters: a replay would run the action before self is assigned, and
    // self->Dispose() would go through an empty handle.
    self = event.SubscribeWithSkip([&](const int& v) {
        seen.push_back(v);
        self->Dispose();
        // Were the handle still active, 11 would be recorded and the action would go on notifying
        // itself without end.
        event.Notify(v + 10);  // nested, after leaving
    });
    event.Notify(1);
    event.Notify(2);
    EXPECT_THAT(seen, ElementsAre(1));
}

TEST(ReactiveEvent, SubscribeOnceIsNotReachedTwiceByANestedNotify) {
    ReactiveEvent<int> event;
    std::vector<int> seen;
    const engine::Subscription once = event.SubscribeOnceWithSkip([&](const int& v) {
        seen.push_back(v);
        // The subscription has to end before its action runs. Otherwise this nested call would
        // deliver 2 to the same action, then 3, and so on.
        event.Notify(v + 1);
    });
    event.Notify(1);
    event.Notify(5);
    EXPECT_THAT(seen, ElementsAre(1));
}

TEST(ReactiveEvent, AnErrorInAnActionReachesTheNotifierAndSkipsTheRest) {
    ReactiveEvent<int> event;
    std::vector<int> later;
    const engine::Subscription failing =
        event.SubscribeWithSkip([](const int&) { throw std::runtime_error("no such gate"); });
    const engine::Subscription counting = event.SubscribeWithSkip([&later](const int& v) { later.push_back(v); });
    EXPECT_THROW(event.Notify(1), std::runtime_error);
    EXPECT_THAT(later, IsEmpty());
    // The value is stored before anyone is called, so it stays at 1 even though the round was
    // broken off.
    EXPECT_EQ(event.Value(), 1);
}

TEST(ReactiveEvent, AfterDisposeItKeepsValuesButTellsNobody) {
    ReactiveEvent<int> event;
    std::vector<std::string> seen;
    const engine::Subscription all =
        event.SubscribeWithSkip([&seen](const int& v) { seen.push_back("all " + std::to_string(v)); });
    const engine::Subscription once =
        event.SubscribeOnceWithSkip([&seen](const int& v) { seen.push_back("once " + std::to_string(v)); });
    event.Dispose();
    // A disposed event still accepts the call and stores 3, but neither earlier subscriber hears
    // of it.
    event.Notify(3);
    const engine::Subscription late =
        event.Subscribe([&seen](const int& v) { seen.push_back("late " + std::to_string(v)); });
    EXPECT_THAT(seen, IsEmpty());
    EXPECT_EQ(event.Value(), 3);
    // Disposing a second time must be accepted quietly.
    event.Dispose();
}

TEST(ReactiveEvent, DisposingItFromASubscriberEndsTheRound) {
    ReactiveEvent<int> event;
    std::vector<std::string> seen;
    const engine::Subscription first = event.SubscribeWithSkip([&](const int& v) {
        seen.push_back("first " + std::to_string(v));
        // The second subscriber is still due in this round, yet it must not be called once the
        // event is disposed. The later Notify(2) finds nobody either, so only first 1 is recorded.
        event.Dispose();
    });
    const engine::Subscription second =
        event.SubscribeWithSkip([&seen](const int& v) { seen.push_back("second " + std::to_string(v)); });
    event.Notify(1);
    event.Notify(2);
    EXPECT_THAT(seen, ElementsAre("first 1"));
}

TEST(ReactiveEvent, ListenersOnlySeeTheReadOnlyFace) {
    ReactiveEvent<int> event(4);
    // The same event seen through its interface: subscribing here still replays 4, and a Notify on
    // the event itself reaches the subscriber.
    IReadOnlyReactiveEvent<int>& readOnly = event;
    std::vector<int> seen;
    const engine::Subscription handle = readOnly.Subscribe([&seen](const int& v) { seen.push_back(v); });
    event.Notify(6);
    EXPECT_THAT(seen, ElementsAre(4, 6));
}

}  // namespace
}  // namespace Tamber::Reactive
