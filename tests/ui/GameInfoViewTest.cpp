// SPDX-License-Identifier: MIT
#include "ui/GameInfoView.hpp"

#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "ui/HudScene.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

using engine::ProgressionStatus;
using test::Hud;

TEST(Hud, AFreshStartShowsTheDrawingPromptAndCountsTheFirstLevelStart) {
    Hud h;
    h.Boot();
    EXPECT_EQ(h.Prompt(), "SWIPE TO DRAW");
    EXPECT_EQ(h.hud->levelnumTextWidget()->text(), "Level 1");
    EXPECT_FALSE(h.WinShown());
    EXPECT_FALSE(h.RestartShown());
    // Booting enters the first start by itself, which takes the counter from nothing to 1.
    EXPECT_EQ(h.root->levelCounterProperty()->Value(), 1);
    EXPECT_TRUE(h.TutorShown()) << "a first-time player gets the hint";
    EXPECT_TRUE(h.progression->events().empty()) << "no progression event before the first play";
    EXPECT_EQ(h.progression->initializeCount(), 1);
}

TEST(Hud, TheLevelNumberIsTheSavedIndexPlusOne) {
    Hud h;
    h.Boot(R"({"level":3,"levelCounter":4,"coins":0})");
    EXPECT_EQ(h.hud->levelnumTextWidget()->text(), "Level 4");
    // The counter is separate from the level index: the saved 4 becomes 5 because booting counts
    // one more start, while the index stays at 3.
    EXPECT_EQ(h.root->levelCounterProperty()->Value(), 5);
    EXPECT_FALSE(h.TutorShown());
}

TEST(Hud, EachGameStateSetsThePromptThePanelsAndTheProgressionEvents) {
    Hud h;
    h.Boot();
    struct Step {
        GameState state;
        const char* prompt;
        bool restart;
        bool win;
        int counter;
        std::vector<std::pair<ProgressionStatus, std::string>> progression;
    };
    using P = ProgressionStatus;
    // The steps run in order on one game, so each row builds on those before it. The counter rises
    // only on START, and the last column is the full list of events since boot. The name stays "1"
    // because setting the state directly, unlike a tap on the win panel, doesn't move the level
    // index.
    const Step steps[] = {
        {GameState::PLAY, "", true, false, 1, {{P::Start, "1"}}},
        {GameState::FINISH, "TAP TO NEXT", false, true, 1, {{P::Start, "1"}, {P::Complete, "1"}}},
        {GameState::START, "SWIPE TO DRAW", false, false, 2, {{P::Start, "1"}, {P::Complete, "1"}}},
        {GameState::PLAY, "", true, false, 2, {{P::Start, "1"}, {P::Complete, "1"}, {P::Start, "1"}}},
        {GameState::GAMEOVER,
         "TRY AGAIN",
         true,
         false,
         2,
         {{P::Start, "1"}, {P::Complete, "1"}, {P::Start, "1"}, {P::Fail, "1"}}},
        // Neither a loss nor the next start hides the restart button.
        {GameState::START,
         "SWIPE TO DRAW",
         true,
         false,
         3,
         {{P::Start, "1"}, {P::Complete, "1"}, {P::Start, "1"}, {P::Fail, "1"}}},
        {GameState::NONE,
         "SWIPE TO DRAW",
         true,
         false,
         3,
         {{P::Start, "1"}, {P::Complete, "1"}, {P::Start, "1"}, {P::Fail, "1"}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(GameStateName(step.state));
        // No tick follows, so the prompt, panels, counter and events must all be updated within
        // SetValue.
        h.root->gameStateProperty()->SetValue(step.state);
        EXPECT_EQ(h.Prompt(), step.prompt);
        EXPECT_EQ(h.RestartShown(), step.restart);
        EXPECT_EQ(h.WinShown(), step.win);
        EXPECT_EQ(h.root->levelCounterProperty()->Value(), step.counter);
        std::vector<std::pair<ProgressionStatus, std::string>> sent;
        for (const auto& event : h.progression->events()) {
            EXPECT_TRUE(event.afterInitialize);
            sent.emplace_back(event.status, event.progression);
        }
        EXPECT_EQ(sent, step.progression);
    }
}

TEST(Hud, CountersAtTheTopOfTheRangeStayThere) {
    Hud h;
    // Both numbers are the largest 32-bit int, so adding one for the label or for the start at
    // boot would overflow; each must stay at the limit instead.
    h.Boot(R"({"level":2147483647,"levelCounter":2147483647,"coins":0})");
    EXPECT_EQ(h.hud->levelnumTextWidget()->text(), "Level 2147483647");
    EXPECT_EQ(h.root->levelCounterProperty()->Value(), 2147483647);
    h.root->gameStateProperty()->SetValue(GameState::PLAY);
    ASSERT_EQ(h.progression->events().size(), 1u);
    EXPECT_EQ(h.progression->events()[0].progression, "2147483647");
}

TEST(Hud, TheProgressionNameIsTheLevelJustPlayed) {
    Hud h;
    // Index 6 and counter 9 differ on purpose: the expected "7" can only be the index plus one,
    // not the counter.
    h.Boot(R"({"level":6,"levelCounter":9,"coins":0})");
    h.root->gameStateProperty()->SetValue(GameState::PLAY);
    h.root->gameStateProperty()->SetValue(GameState::FINISH);
    // Stops the test here if an event is absent, since the lines below index into the list.
    ASSERT_EQ(h.progression->events().size(), 2u);
    EXPECT_EQ(h.progression->events()[1].status, ProgressionStatus::Complete);
    EXPECT_EQ(h.progression->events()[1].progression, "7");
}

TEST(Hud, PressingRestartReplaysTheLevelAndIsNeverAlsoATap) {
    Hud h;
    h.Boot();
    h.Tap();
    ASSERT_EQ(h.root->gameStateProperty()->Value(), GameState::PLAY);
    ASSERT_TRUE(h.RestartShown());
    // Drops the events from boot and the first tap, so only the restart's are counted. The
    // progression list isn't cleared, which is why the Start from that tap is still in it below.
    h.analytics->Clear();

    const engine::Vector2 button = h.hud->restartWidget()->GetComponent<engine::RectTransform>()->worldRect().center();
    h.fingers->Press(0, button);
    h.game.scene().Tick();
    // The selected object is what tells a button press from a tap on the game area, so it must be
    // set in the same frame as the press.
    EXPECT_EQ(engine::EventSystem::currentSelectedGameObject().get(), &h.hud->restartWidget()->gameObject());
    EXPECT_EQ(h.root->gameStateProperty()->Value(), GameState::PLAY) << "the press itself is no tap";
    // The restart acts on the release, not on the press.
    h.fingers->Release(0);
    h.game.scene().Tick();

    EXPECT_EQ(h.root->gameStateProperty()->Value(), GameState::START);
    ASSERT_EQ(h.analytics->events().size(), 2u);
    EXPECT_EQ(h.analytics->events()[0].name, "level_fail");
    EXPECT_EQ(h.analytics->events()[1].name, "level_start");
    EXPECT_EQ(h.analytics->events()[1].parameters, (engine::AnalyticsParameters{{"level", 1}}));
    // From PLAY straight back to START: the level never reached GAMEOVER, so no fail is sent.
    ASSERT_EQ(h.progression->events().size(), 1u);
    EXPECT_EQ(h.progression->events()[0].status, ProgressionStatus::Start);
    EXPECT_EQ(h.Prompt(), "SWIPE TO DRAW");
    EXPECT_TRUE(h.RestartShown());

    // The next tap on the game area plays again.
    h.Tap();
    // The earlier press on the button must not keep blocking later taps.
    EXPECT_EQ(h.root->gameStateProperty()->Value(), GameState::PLAY);
}

TEST(Hud, ATapOnTheWinPanelStillGoesOnToTheNextLevel) {
    Hud h;
    h.Boot();
    h.Tap();
    // Winning by setting the state leaves the level index at 0; the tap below is what moves it on.
    h.root->gameStateProperty()->SetValue(GameState::FINISH);
    ASSERT_TRUE(h.WinShown());

    // The panel takes the finger, but it is no button: nothing is selected, so it is a tap.
    const engine::Vector2 panel = h.hud->winBackWidget()->GetComponent<engine::RectTransform>()->worldRect().center();
    // Makes sure the finger really lands on the panel first, or the rest would pass without
    // testing it.
    ASSERT_EQ(engine::EventSystem::RaycastAll(panel).front(), h.hud->winBackWidget().get());
    h.fingers->Press(0, panel);
    // The press alone is enough: the index goes from 0 to 1 and the state to START in this tick,
    // before any release.
    h.game.scene().Tick();
    EXPECT_EQ(engine::EventSystem::currentSelectedGameObject(), nullptr);
    EXPECT_EQ(h.root->levelIndex()->Value(), 1);
    EXPECT_EQ(h.root->gameStateProperty()->Value(), GameState::START);
    EXPECT_FALSE(h.WinShown());
    EXPECT_EQ(h.hud->levelnumTextWidget()->text(), "Level 2");
}

}  // namespace
}  // namespace Pellworth
