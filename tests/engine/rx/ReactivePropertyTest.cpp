// SPDX-License-Identifier: MIT
#include "engine/rx/ReactiveProperty.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Pins down how a property holding a current value tells its subscribers about it. Subscribing
// replays the current value at once, and after that a set value goes out only if it differs from
// the stored one or is forced. The tests log the deliveries in order, which also fixes what
// happens when a callback sets the value, subscribes, leaves or disposes the property in the
// middle of a round. A subscription lasts as long as some copy of its handle, and disposing or
// destroying the property completes those still attached.
TEST(ReactiveProperty, ReplaysOnSubscribeAndNotifiesOnlyChangesUnlessForced) {
    ReactiveProperty<int> count;
    std::vector<int> seen;
    const Subscription subscription = count.Subscribe([&seen](const int& value) { seen.push_back(value); });
    EXPECT_THAT(seen, ElementsAre(0));

    // The stored value is already 0, so this is silent. Then 5 is heard, the second 5 is not, the
    // forced 5 is, and -1 is, which gives 0, 5, 5, -1 with the replay.
    count.SetValue(0);
    count.SetValue(5);
    count.SetValue(5);
    count.SetValueAndForceNotify(5);
    count.SetValue(-1);
    EXPECT_THAT(seen, ElementsAre(0, 5, 5, -1));
    EXPECT_EQ(count.Value(), -1);

    ReactiveProperty<std::string> named("START");
    std::vector<std::string> states;
    const Subscription late = named.Subscribe([&states](const std::string& value) { states.push_back(value); });
    EXPECT_THAT(states, ElementsAre("START"));
}

struct Record {
    int level = 0;
};

// The property holds a shared pointer, and comparing two of those compares addresses, not the
// records behind them. Whoever changes a record in place has to force a notification or set a new
// record.
TEST(ReactiveProperty, RecordsCompareByIdentity) {
    const auto first = std::make_shared<Record>();
    ReactiveProperty<std::shared_ptr<Record>> progress(first);
    int notifications = 0;
    const Subscription subscription =
        progress.Subscribe([&notifications](const std::shared_ptr<Record>&) { ++notifications; });
    ASSERT_EQ(notifications, 1);

    first->level = 3;  // changed in place: nobody is told
    progress.SetValue(first);
    EXPECT_EQ(notifications, 1);
    progress.SetValue(std::make_shared<Record>(*first));  // equal contents, new record
    EXPECT_EQ(notifications, 2);
    // Null differs from the stored pointer, so it is delivered as a change and subscribers must be
    // ready to receive it.
    progress.SetValue(nullptr);
    EXPECT_EQ(notifications, 3);
}

TEST(ReactiveProperty, CallsSubscribersInOrderAndNestedChangesAtOnce) {
    ReactiveProperty<int> value;
    std::vector<std::string> journal;
    const Subscription a = value.Subscribe([&](const int& v) {
        journal.push_back("a" + std::to_string(v));
        if (v == 1) {
            // Runs a whole round for 2 before the round for 1 goes on. So b hears 2 first and the
            // older 1 last, although the property already holds 2; a subscriber that needs the
            // latest value must read Value().
            value.SetValue(2);
        }
    });
    const Subscription b = value.Subscribe([&](const int& v) { journal.push_back("b" + std::to_string(v)); });
    // Drops the replays "a0" and "b0", leaving only what the change causes.
    journal.clear();

    value.SetValue(1);
    EXPECT_THAT(journal, ElementsAre("a1", "a2", "b2", "b1"));
    EXPECT_EQ(value.Value(), 2);
}

TEST(ReactiveProperty, SubscribingOrLeavingDuringANotificationTakesEffectForTheNextOne) {
    ReactiveProperty<int> value;
    std::vector<std::string> journal;
    // Both handles live outside the callback: it reaches the second one by reference, and the
    // added one would detach at once if it were a local there.
    Subscription second;
    Subscription added;
    const Subscription first = value.Subscribe([&](const int& v) {
        journal.push_back("first" + std::to_string(v));
        // The replay of 0 runs while the second handle is still null, so the callback may touch it
        // only for the later value 1.
        if (v == 1) {
            second->Dispose();
            added = value.Subscribe([&](const int& w) { journal.push_back("added" + std::to_string(w)); });
        }
    });
    second = value.Subscribe([&](const int& v) { journal.push_back("second" + std::to_string(v)); });
    journal.clear();

    value.SetValue(1);
    EXPECT_THAT(journal, ElementsAre("first1", "added1"));  // "added" hears its replay, not the running round
    journal.clear();
    value.SetValue(2);
    EXPECT_THAT(journal, ElementsAre("first2", "added2"));
    EXPECT_EQ(value.observerCount(), 2u);
}

TEST(ReactiveProperty, ASubscriptionDisposedInItsOwnCallbackHearsNothingMore) {
    ReactiveProperty<int> value;
    std::vector<int> seen;
    Subscription self;
    self = value.Subscribe([&](const int& v) {
        seen.push_back(v);
        // During the replay the handle is still null, because Subscribe has not returned yet.
        if (v == 1 && self) {
            self->Dispose();
            value.SetValue(2);  // nested, after leaving: must not arrive
        }
    });
    value.SetValue(1);
    value.SetValue(3);
    EXPECT_THAT(seen, ElementsAre(0, 1));
}

TEST(ReactiveProperty, DroppingTheLastHandleDetaches) {
    ReactiveProperty<int> value;
    int calls = 0;
    Subscription kept = value.Subscribe([&calls](const int&) { ++calls; });
    Subscription copy = kept;
    kept.reset();
    value.SetValue(1);
    // The two calls are the replay of 0 and the change to 1.
    EXPECT_EQ(calls, 2) << "a copy of the handle keeps the subscription";
    copy.reset();
    value.SetValue(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(value.observerCount(), 0u);

    // The returned handle is a temporary that dies at the end of this statement, so the replay is
    // heard and the 3 is not.
    static_cast<void>(value.Subscribe([&calls](const int&) { ++calls; }));
    value.SetValue(3);
    EXPECT_EQ(calls, 3) << "an unkept handle detaches right after the replay";
}

TEST(ReactiveProperty, AfterDisposeItStoresValuesButOnlyCompletes) {
    ReactiveProperty<int> value(1);
    std::vector<std::string> journal;
    const Subscription before = value.Subscribe([&](const int& v) { journal.push_back(std::to_string(v)); },
                                                [&] { journal.push_back("completed"); });
    value.Dispose();
    // A second Dispose does nothing: the journal holds "completed" once.
    value.Dispose();
    value.SetValue(7);
    value.SetValueAndForceNotify(7);
    // A late subscriber gets no replay of the stored 7, only the completion.
    const Subscription after = value.Subscribe([&](const int& v) { journal.push_back("late " + std::to_string(v)); },
                                               [&] { journal.push_back("late completed"); });
    EXPECT_THAT(journal, ElementsAre("1", "completed", "late completed"));
    EXPECT_EQ(value.Value(), 7);
}

TEST(ReactiveProperty, DisposingItFromASubscriberEndsTheRound) {
    auto value = std::make_unique<ReactiveProperty<int>>();
    std::vector<std::string> journal;
    const Subscription first = value->Subscribe([&](const int& v) {
        journal.push_back("first" + std::to_string(v));
        if (v == 1) {
            // The second subscriber has not yet heard 1 when this runs. It gets the completion
            // instead of the value, and the interrupted round does not go on to deliver 1 after
            // it.
            value->Dispose();
        }
    });
    const Subscription second = value->Subscribe([&](const int& v) { journal.push_back("second" + std::to_string(v)); },
                                                 [&] { journal.push_back("second completed"); });
    journal.clear();

    value->SetValue(1);
    EXPECT_THAT(journal, ElementsAre("first1", "second completed"));
    value->SetValue(2);
    EXPECT_THAT(journal, ElementsAre("first1", "second completed"));
}

TEST(ReactiveProperty, AsObservableSeesTheSameStreamAndCompletesOnceTheValueIsGone) {
    auto value = std::make_unique<ReactiveProperty<int>>(4);
    // This stream is used again after the property is destroyed, so it must not depend on the
    // property object being alive.
    const Observable<int> observable = value->AsObservable();
    std::vector<std::string> journal;
    const Subscription skipping = observable.Skip(1).Subscribe(
        [&](const int& v) { journal.push_back(std::to_string(v)); }, [&] { journal.push_back("completed"); });
    value->SetValue(5);
    // Destroying the property completes its subscribers just as Dispose does.
    value.reset();
    const Subscription late = observable.Subscribe([&](const int& v) { journal.push_back(std::to_string(v)); },
                                                   [&] { journal.push_back("late completed"); });
    EXPECT_THAT(journal, ElementsAre("5", "completed", "late completed"));
}

}  // namespace
}  // namespace engine
