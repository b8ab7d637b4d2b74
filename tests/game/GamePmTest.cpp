// SPDX-License-Identifier: MIT
#include "game/GamePm.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/rx/ReactiveProperty.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

using Tamber::Reactive::ReactiveTrigger;

// The shared values a GamePm is handed, with counters on the two requests it raises.
struct GamePmTest : ::testing::Test {
    // Starts at NONE, where a tap does nothing, so each test sets the state it is about.
    std::shared_ptr<engine::ReactiveProperty<GameState>> gameState =
        std::make_shared<engine::ReactiveProperty<GameState>>(GameState::NONE);
    std::shared_ptr<ReactiveTrigger> onClick = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> gameOver = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> finish = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> destroy = std::make_shared<ReactiveTrigger>();
    int finishes = 0;
    int gameOvers = 0;
    // Has to stay below the triggers and the two counts: members are initialised in declaration
    // order, and these subscriptions use finish and gameOver at once.
    std::vector<engine::Subscription> counters{
        finish->Subscribe([this] { ++finishes; }),
        gameOver->Subscribe([this] { ++gameOvers; }),
    };

    // Each call puts another presenter on the same triggers. A test that needs several in turn
    // must dispose one before making the next, or a single tap would be answered twice.
    std::shared_ptr<GamePm> MakePm() {
        return std::make_shared<GamePm>(GamePm::ctx{
            ._gameState = gameState, ._onClick = onClick, .GameOver = gameOver, .Finish = finish, ._destroy = destroy});
    }
};

// Of the five states only START is changed by the tap itself. FINISH and GAMEOVER raise their
// request once and stay as they are, because nothing in this test answers the request.
TEST_F(GamePmTest, OneTapInEachStateDoesWhatThatScreenPromises) {
    struct Case {
        GameState state;
        GameState after;
        int finishes;
        int gameOvers;
    };
    const Case cases[] = {
        {GameState::NONE, GameState::NONE, 0, 0},         {GameState::START, GameState::PLAY, 0, 0},
        {GameState::PLAY, GameState::PLAY, 0, 0},         {GameState::FINISH, GameState::FINISH, 1, 0},
        {GameState::GAMEOVER, GameState::GAMEOVER, 0, 1},
    };
    // The presenter must act on the state it was built in as well as on one that arrives later.
    for (const bool setBeforeConstruction : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(GameStateName(c.state)) +
                         (setBeforeConstruction ? ", set before the presenter" : ", set after the presenter"));
            // Clears what the last case left, such as the PLAY that a tap on START ends in, before
            // the new presenter can see it.
            gameState->SetValue(GameState::NONE);
            finishes = gameOvers = 0;
            if (setBeforeConstruction) {
                gameState->SetValue(c.state);
            }
            const auto pm = MakePm();
            // When the state was already set before construction this writes the same value again,
            // and the tap must still raise its request just once.
            gameState->SetValue(c.state);

            onClick->Notify();

            EXPECT_EQ(gameState->Value(), c.after);
            EXPECT_EQ(finishes, c.finishes);
            EXPECT_EQ(gameOvers, c.gameOvers);
            pm->Dispose();
        }
    }
}

TEST_F(GamePmTest, TheFirstTapOfALevelStartsPlayAndTheNextOnesChangeNothing) {
    const auto pm = MakePm();
    gameState->SetValue(GameState::START);
    std::vector<GameState> seen;
    // Subscribe hands over the current value at once, which is why seen begins with START although
    // it was set earlier. The three taps then add a single PLAY.
    const engine::Subscription watch = gameState->Subscribe([&seen](const GameState& s) { seen.push_back(s); });

    onClick->Notify();
    onClick->Notify();
    onClick->Notify();

    EXPECT_EQ(seen, (std::vector<GameState>{GameState::START, GameState::PLAY}));
    EXPECT_EQ(finishes + gameOvers, 0);
}

TEST_F(GamePmTest, ATapThatLoadsTheNextLevelIsNotAlsoTheFirstTapOfThatLevel) {
    // The game entity answers Finish by loading the next level and setting START, all inside the
    // tap. That one tap must not go on to start play on the level it just loaded.
    const engine::Subscription loadNext = finish->Subscribe([this] { gameState->SetValue(GameState::START); });
    const auto pm = MakePm();
    gameState->SetValue(GameState::FINISH);

    // The request runs loadNext inside this call, so the state is already START when the
    // presenter's handling goes on. Had the same tap been judged again, the state would read PLAY
    // below.
    onClick->Notify();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(gameOvers, 0);
    EXPECT_EQ(gameState->Value(), GameState::START);

    onClick->Notify();  // the next tap is the new level's first
    EXPECT_EQ(gameState->Value(), GameState::PLAY);
    EXPECT_EQ(finishes, 1);
}

TEST_F(GamePmTest, AFailingReactionIsLoggedAndTheTapStillReachesEveryListener) {
    const engine::LogCapture log;
    // Throws inside the Finish request, which the presenter raises while onClick is still
    // notifying, so the failure starts within two nested notifications.
    const engine::Subscription failing = finish->Subscribe([] { throw std::runtime_error("next level missing"); });
    const auto pm = MakePm();
    int laterListener = 0;
    // Subscribed after the presenter, whose reaction is the failing one; a count of 1 shows that
    // the failure did not cut the tap short.
    const engine::Subscription later = onClick->Subscribe([&laterListener] { ++laterListener; });
    gameState->SetValue(GameState::FINISH);

    EXPECT_NO_THROW(onClick->Notify());

    EXPECT_EQ(laterListener, 1);
    // One line is expected even though the failure lies inside two nested notifications. The loop
    // then checks that this line was logged as an error.
    ASSERT_EQ(log.Count("next level missing"), 1u);
    for (const engine::LogLine& line : log.lines()) {
        if (line.text.find("next level missing") != std::string::npos) {
            EXPECT_EQ(line.level, engine::LogLevel::Error) << line;
        }
    }
}

TEST_F(GamePmTest, AfterDisposalTapsAndStateChangesReachNothing) {
    auto pm = MakePm();
    pm->Dispose();
    pm.reset();  // a subscription left behind would now call into freed memory

    // A live presenter would answer the first tap with Finish and turn the later START into PLAY,
    // so the two states together test both of its reactions.
    gameState->SetValue(GameState::FINISH);
    onClick->Notify();
    gameState->SetValue(GameState::START);
    onClick->Notify();

    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(gameState->Value(), GameState::START);
}

}  // namespace
}  // namespace Pellworth
