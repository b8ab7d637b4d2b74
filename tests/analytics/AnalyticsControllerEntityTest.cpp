// SPDX-License-Identifier: MIT
#include "analytics/AnalyticsControllerEntity.hpp"

#include "engine/core/RecordingEventAnalytics.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/ReactiveEvent.hpp"
#include "framework/ReactiveTrigger.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Tamber::Analytics {
namespace {

using AdSource = Reactive::ReactiveEvent<AdType, std::string, bool>;
using engine::AnalyticsParameters;

// Every source the controller can listen to, and the recording service it reports to.
struct Sources {
    // Default member initialisers run before this body, so `analytics` already points at a
    // recorder when the scene's services are given it. The tests read what was sent through that
    // same pointer.
    Sources() { scene.services().eventAnalytics = analytics; }

    // Designated initialisers have to follow the order in which Ctx declares its fields, so moving
    // a field there means moving it here too.
    AnalyticsControllerEntity::Ctx Context() const {
        return {.onLevelStart = levelStart,
                .onLevelComplete = levelComplete,
                .onLevelFailed = levelFailed,
                .levelIndex = levelIndex,
                .onAdAvailableCheck = adAvailable,
                .onAdStartAttempt = adStart,
                .onAdWatch = adWatch,
                .onRatingSet = ratingSet,
                .onRatingCancel = ratingCancel,
                .onCustomEventRaised = customEvent};
    }

    // Needs at least one recorded event, since back() has nothing to return on an empty list.
    // Tests that expect silence look at the size or emptiness of the list instead.
    const engine::RecordingEventAnalytics::Event& Last() const { return analytics->events().back(); }

    engine::Scene scene;
    std::shared_ptr<engine::RecordingEventAnalytics> analytics = std::make_shared<engine::RecordingEventAnalytics>();
    std::shared_ptr<Reactive::ReactiveTrigger> levelStart = std::make_shared<Reactive::ReactiveTrigger>();
    std::shared_ptr<Reactive::ReactiveTrigger> levelComplete = std::make_shared<Reactive::ReactiveTrigger>();
    std::shared_ptr<Reactive::ReactiveTrigger> levelFailed = std::make_shared<Reactive::ReactiveTrigger>();
    // Counts from zero, while the reported level counts from one: the starting index 0 is expected
    // to be sent as level 1.
    std::shared_ptr<engine::ReactiveProperty<int>> levelIndex = std::make_shared<engine::ReactiveProperty<int>>(0);
    // The three ad sources share one signature: the ad's type, its placement and whether the step
    // succeeded.
    std::shared_ptr<AdSource> adAvailable = std::make_shared<AdSource>();
    std::shared_ptr<AdSource> adStart = std::make_shared<AdSource>();
    std::shared_ptr<AdSource> adWatch = std::make_shared<AdSource>();
    std::shared_ptr<Reactive::ReactiveEvent<int>> ratingSet = std::make_shared<Reactive::ReactiveEvent<int>>();
    // Carries no value of its own, so the star count reported for a cancelled rating has to come
    // from the controller.
    std::shared_ptr<Reactive::ReactiveTrigger> ratingCancel = std::make_shared<Reactive::ReactiveTrigger>();
    std::shared_ptr<Reactive::ReactiveEvent<std::string, AnalyticsParameters>> customEvent =
        std::make_shared<Reactive::ReactiveEvent<std::string, AnalyticsParameters>>();
};

// The reported number is the index plus one, as in 7 giving 8. The largest int is the exception:
// adding one to 2147483647 would overflow, so it is expected to come out unchanged.
TEST(AnalyticsController, LevelEventsCarryTheOneBasedLevelNumber) {
    Sources sources;
    const auto controller = std::make_shared<AnalyticsControllerEntity>(sources.Context());
    struct Case {
        const char* name;
        int index;
        std::shared_ptr<Reactive::ReactiveTrigger> signal;
        const char* event;
        int level;
    };
    const Case cases[] = {
        {"the first level starts", 0, sources.levelStart, "level_start", 1},
        {"it is won", 0, sources.levelComplete, "level_complete", 1},
        {"the eighth level is lost", 7, sources.levelFailed, "level_fail", 8},
        {"the last index there can be", 2147483647, sources.levelStart, "level_start", 2147483647},
    };
    // Incremented inside the comparison, so the first case expects one send and the fourth expects
    // four. A controller that gathered events and sent them later would fail on the first case.
    int sends = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index goes in before the signal, because the report must carry the level that is
        // current when the signal fires.
        sources.levelIndex->SetValue(c.index);
        c.signal->Notify();
        EXPECT_EQ(sources.Last().name, c.event);
        EXPECT_EQ(sources.Last().parameters, (AnalyticsParameters{{"level", c.level}}));
        EXPECT_EQ(sources.analytics->sendCount(), ++sends) << "every event is sent at once";
    }
    // The trigger outlives the controller's subscription and still fires here. The list has to
    // stay at four events, one for each case above.
    controller->Dispose();
    sources.levelStart->Notify();
    EXPECT_EQ(sources.analytics->events().size(), 4u) << "a disposed controller reports nothing";
}

TEST(AnalyticsController, RatingsAndCustomEventsAreReportedAsGiven) {
    Sources sources;
    // What the sources held before the controller came is not reported.
    sources.ratingSet->Notify(2);
    sources.customEvent->Notify("old", {});
    const auto controller = std::make_shared<AnalyticsControllerEntity>(sources.Context());
    // Looked at before the next notification, so a rating of 2 or the event "old" replayed on
    // subscription could not hide behind the later reports.
    EXPECT_TRUE(sources.analytics->events().empty());

    sources.ratingSet->Notify(4);
    EXPECT_EQ(sources.Last().name, "rating set");
    EXPECT_EQ(sources.Last().parameters, (AnalyticsParameters{{"stars", 4}}));
    // A cancelled rating shares its event name with a given one, so the -1 in place of a star
    // count is what tells the two apart.
    sources.ratingCancel->Notify();
    EXPECT_EQ(sources.Last().name, "rating set");
    EXPECT_EQ(sources.Last().parameters, (AnalyticsParameters{{"stars", -1}}));

    // A text, a flag and a fractional number, so the comparison covers three kinds of value
    // passing through unchanged.
    const AnalyticsParameters given{{"shop", std::string("skins")}, {"opened", true}, {"price", 2.5}};
    sources.customEvent->Notify("shop_opened", given);
    EXPECT_EQ(sources.Last().name, "shop_opened");
    EXPECT_EQ(sources.Last().parameters, given);
    // Rating, cancellation and custom event make three sends. The two notifications raised before
    // the controller existed must not count.
    EXPECT_EQ(sources.analytics->sendCount(), 3);
}

// Each case sends the same arguments through all three ad sources, and the event name tells the
// steps apart. Carrier data and wifi both count as connected; NotReachable gives false.
TEST(AnalyticsController, AdReportsSayWhatWhereHowAndWhetherTheDeviceIsOnline) {
    struct Case {
        const char* name;
        engine::NetworkReachability network;
        AdType type;
        bool result;
        const char* adType;
        const char* resultText;
        bool connection;
    };
    const Case cases[] = {
        {"a failed rewarded ad offline", engine::NetworkReachability::NotReachable, AdType::rewarded, false, "rewarded",
         "failed", false},
        {"a banner on mobile data", engine::NetworkReachability::ReachableViaCarrierDataNetwork, AdType::banner, true,
         "banner", "success", true},
        {"an interstitial on wifi", engine::NetworkReachability::ReachableViaLocalAreaNetwork, AdType::interstitial,
         true, "interstitial", "success", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh sources for each case, so Last() cannot be satisfied by an event left over from
        // the case before.
        Sources sources;
        // Set before the controller is built, so the expectation holds whether reachability is
        // read at construction or at each report.
        sources.scene.services().internetReachability = c.network;
        const auto controller = std::make_shared<AnalyticsControllerEntity>(sources.Context());
        const AnalyticsParameters expected{{"ad_type", std::string(c.adType)},
                                           {"placement", std::string("p")},
                                           {"result", std::string(c.resultText)},
                                           {"connection", c.connection}};
        sources.adAvailable->Notify(c.type, "p", c.result);
        EXPECT_EQ(sources.Last().name, "video_ads_available");
        EXPECT_EQ(sources.Last().parameters, expected);
        sources.adStart->Notify(c.type, "p", c.result);
        EXPECT_EQ(sources.Last().name, "video_ads_started");
        sources.adWatch->Notify(c.type, "p", c.result);
        EXPECT_EQ(sources.Last().name, "video_ads_watch");
        EXPECT_EQ(sources.Last().parameters, expected);
    }
}

TEST(AnalyticsController, OptionalSourcesMayBeAbsent) {
    Sources sources;
    // Six of the ten fields are cleared in this local context, while `sources` keeps its own
    // pointers and can still fire those signals. The three level triggers and the level index stay
    // set.
    AnalyticsControllerEntity::Ctx context = sources.Context();
    context.onAdAvailableCheck = nullptr;
    context.onAdStartAttempt = nullptr;
    context.onAdWatch = nullptr;
    context.onRatingSet = nullptr;
    context.onRatingCancel = nullptr;
    context.onCustomEventRaised = nullptr;
    const auto controller = std::make_shared<AnalyticsControllerEntity>(context);

    sources.levelStart->Notify();
    // Nobody was given this trigger, so firing it must leave the count at the one event from the
    // level start.
    sources.ratingCancel->Notify();
    // An ASSERT rather than an EXPECT, because Last() on the next line needs an event to be there.
    ASSERT_EQ(sources.analytics->events().size(), 1u);
    EXPECT_EQ(sources.Last().name, "level_start");
}

}  // namespace
}  // namespace Tamber::Analytics
