// SPDX-License-Identifier: MIT
#include "game/GameInput.hpp"

#include "app/ContentLoader.hpp"
#include "engine/core/Json.hpp"
#include "engine/input/ScriptInputSource.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneAsset.hpp"
#include "engine/ui/PauseSwitch.hpp"
#include "game/GameEntity.hpp"
#include "game/GameTestScene.hpp"
#include "ui/MenuScreen.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

using engine::ScriptInputSource;
using engine::Vector2;

// Plays scripted fingers and keys into GameInput and counts the taps it raises on onClick, frame
// by frame. A test queues presses on a ScriptInputSource, runs one frame with Tick and only then
// reads the count, so the order of those three steps carries the meaning. The touch tests put a
// lone GameInput into a bare scene. One test runs a whole GameEntity to see what several taps in a
// single frame do to the level and the state, and the key fixture adds a menu screen that can
// claim the taps for itself.
constexpr Vector2 kHere{540.0f, 1700.0f};
constexpr Vector2 kThere{300.0f, 900.0f};

// What the fingers do before one frame, and how many taps that frame must give.
struct Frame {
    // Runs before the frame's Tick, so events queued by one call all land in the same frame.
    std::function<void(ScriptInputSource&)> fingers;
    int taps;
};

// One script played on a fresh scene. Its frames share a single source, so a finger pressed in one
// frame stays down in the later ones until the script releases it.
struct TapCase {
    const char* name;
    ScriptInputSource::Device device;
    std::vector<Frame> frames;
};

// Queues no event, so the frame runs with the fingers as the earlier frames left them.
void Nothing(ScriptInputSource&) {}

// Only finger 0 going down gives taps, and it gives one for each finger then on the screen. In the
// joining case finger 1 lands later and adds 0, finger 0 lifts, and when finger 0 touches again
// with finger 1 still down the frame gives 2.
TEST(GameInput, EveryFingerOnTheScreenWhenThePrimaryGoesDownIsOneTap) {
    using Device = ScriptInputSource::Device;
    const TapCase cases[] = {
        {"one finger: a tap as it touches, none while held or lifting",
         Device::TouchScreen,
         {{[](auto& f) { f.Press(0, kHere); }, 1},
          {Nothing, 0},
          {[](auto& f) { f.Move(0, kThere); }, 0},
          {[](auto& f) { f.Release(0); }, 0},
          {Nothing, 0}}},
        {"two fingers touching down in one frame",
         Device::TouchScreen,
         {{[](auto& f) {
               // Both presses come before the one Tick, so finger 0 goes down with two fingers on
               // the screen and the frame gives 2.
               f.Press(0, kHere);
               f.Press(1, kThere);
           },
           2},
          {Nothing, 0},
          {[](auto& f) {
               f.Release(0);
               f.Release(1);
           },
           0}}},
        {"a second finger joining adds nothing; the first touching again counts both",
         Device::TouchScreen,
         {{[](auto& f) { f.Press(0, kHere); }, 1},
          {[](auto& f) { f.Press(1, kThere); }, 0},
          {[](auto& f) { f.Release(0); }, 0},
          {Nothing, 0},
          {[](auto& f) { f.Press(0, kHere); }, 2}}},
        {"down and up between two frames is still exactly one tap",
         Device::TouchScreen,
         {{[](auto& f) {
               // No finger is down any more when the frame runs, yet the touch must still count,
               // and the two empty frames after it must not repeat it.
               f.Press(0, kHere);
               f.Release(0);
           },
           1},
          {Nothing, 0},
          {Nothing, 0}}},
        {"no finger, no tap", Device::TouchScreen, {{Nothing, 0}, {Nothing, 0}}},
        {"the mouse is finger 0: hovering is nothing, a click is a tap, dragging adds nothing",
         Device::Mouse,
         {{[](auto& f) { f.Move(0, kThere); }, 0},
          {[](auto& f) { f.Press(0, kHere); }, 1},
          {[](auto& f) { f.Move(0, kThere); }, 0},
          {[](auto& f) { f.Release(0); }, 0},
          {[](auto& f) { f.Press(0, kThere); }, 1}}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene scene;
        const auto fingers = std::make_shared<ScriptInputSource>(c.device);
        scene.input().SetSource(fingers);
        const auto onClick = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
        int taps = 0;
        // The lambda holds taps by reference; taps is declared first and so outlives this
        // subscription.
        const engine::Subscription counting = onClick->Subscribe([&taps] { ++taps; });
        const auto input = std::make_shared<GameInput>(GameInput::ctx{
            ._onClick = onClick, .gameState = std::make_shared<engine::ReactiveProperty<GameState>>(GameState::START)});

        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            c.frames[i].fingers(*fingers);
            // Zeroed for each frame, so the expectation is about this frame alone and not a
            // running total.
            taps = 0;
            scene.Tick();
            EXPECT_EQ(taps, c.frames[i].taps);
        }
        // Ends the input while its scene and trigger are still alive; the next case builds its
        // own.
        input->Dispose();
    }
}

// The scene, the source and the trigger all outlive the input here, so a counted tap could only
// come from a listener that Dispose left behind.
TEST(GameInput, AfterDisposalPressesMakeNoTaps) {
    engine::Scene scene;
    const auto fingers = std::make_shared<ScriptInputSource>();
    scene.input().SetSource(fingers);
    const auto onClick = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    int taps = 0;
    const engine::Subscription counting = onClick->Subscribe([&taps] { ++taps; });
    auto input = std::make_shared<GameInput>(GameInput::ctx{
        ._onClick = onClick, .gameState = std::make_shared<engine::ReactiveProperty<GameState>>(GameState::START)});
    input->Dispose();
    input.reset();  // a frame subscription left behind would now call into freed memory

    fingers->Press(0, kHere);
    scene.Tick();
    EXPECT_EQ(taps, 0);
}

// Each finger's tap is answered in full before the next finger's: a tap that loads a level leaves
// the next finger of the same frame facing that level's START.
TEST(GameInput, FingersOfOneFrameAreHandledOneAfterAnotherAgainstTheNewestState) {
    struct Case {
        const char* name;
        GameState screen;
        int fingers;
        int levelIndex;
        // Every level loaded by the end of the case, beginning with the saved level 3 that the
        // game loads before the fingers come down.
        std::vector<int> loads;
        GameState after;
    };
    // From FINISH on level 3, the first tap loads level 4 and sets START, and the second finds
    // START and turns it into PLAY, so the loads are 3 and 4. From GAMEOVER the first tap loads 3
    // again, the second starts play and the third finds PLAY and changes nothing.
    const Case cases[] = {
        {"two fingers on the win screen: next level, then play", GameState::FINISH, 2, 4, {3, 4}, GameState::PLAY},
        {"three fingers on the lose screen: same level, play, nothing",
         GameState::GAMEOVER,
         3,
         3,
         {3, 3},
         GameState::PLAY},
        {"two fingers on a fresh level: play, nothing", GameState::START, 2, 3, {3}, GameState::PLAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameTestScene world;
        const test::SharedValues values(3);
        const auto content = std::make_shared<ContentLoader>(ContentLoader::ctx{.prefabs = world.content().prefabs});
        const auto game = std::make_shared<GameEntity>(values.Context(content));
        world.scene().Tick();
        int finishes = 0;
        int gameOvers = 0;
        const engine::Subscription f = values.Finish->Subscribe([&finishes] { ++finishes; });
        const engine::Subscription g = values.GameOver->Subscribe([&gameOvers] { ++gameOvers; });
        values.gameState->SetValue(c.screen);  // as the finish rules would

        for (int finger = 0; finger < c.fingers; ++finger) {
            // Places the fingers 100 apart, at x = 200, 300 and 400 for three of them. All are
            // queued before the one Tick, which is what puts them in the same frame.
            world.fingers().Press(finger, {200.0f + 100.0f * static_cast<float>(finger), 1500.0f});
        }
        world.scene().Tick();

        // Only the first tap meets the finish or lose screen, so the request is raised once
        // however many fingers there are, and not at all when the case begins on START.
        EXPECT_EQ(finishes, c.screen == GameState::FINISH ? 1 : 0);
        EXPECT_EQ(gameOvers, c.screen == GameState::GAMEOVER ? 1 : 0);
        EXPECT_EQ(values.levelIndex->Value(), c.levelIndex);
        EXPECT_EQ(values.gameState->Value(), c.after);
        std::vector<int> loads;
        for (const auto& load : values.observer->loads) {
            loads.push_back(load.index);
        }
        EXPECT_EQ(loads, c.loads);
        game->Dispose();
    }
}

// The keys the game answers, with a screen over the level that can be open.
class GameInputKeys : public ::testing::Test {
protected:
    // MenuScreen is registered before the scene text is parsed, because Parse is handed the
    // registry to find the component type by its name.
    GameInputKeys() {
        scene.componentRegistry().Register<MenuScreen>("MenuScreen");
        scene.sceneManager().SetBuildList(
            {engine::SceneAsset::Parse(engine::Json::Parse(R"({"objects": [{"name": "Map", "components": [
                {"type": "MenuScreen", "screenName": "map", "panel": "Map/panel"}],
                "children": [{"name": "panel", "active": false}]}]})"),
                                       "Main", "scenes/Main.json", scene.componentRegistry(), {})});
        scene.sceneManager().LoadScene(0);
        scene.input().SetSource(keys);
        subscription = onClick->Subscribe([this] { ++taps; });
        // Both callbacks ask the scene when they are called, so a screen that a test opens or
        // closes counts from the next frame on. They capture this, so the input must not run past
        // the fixture's life.
        input = std::make_shared<GameInput>(
            GameInput::ctx{._onClick = onClick,
                           .gameState = std::make_shared<engine::ReactiveProperty<GameState>>(GameState::START),
                           .tapsTaken = [this] { return MenuScreen::AnyOpen(scene); },
                           .closeTopScreen = [this] { return MenuScreen::CloseTopmost(scene); }});
        scene.Tick();
    }
    // Runs before any member is destroyed, so the scene that the callbacks reach is still there.
    ~GameInputKeys() override { input->Dispose(); }

    // One frame after the keys; the taps it gave.
    int Press(std::initializer_list<engine::Key> pressed) {
        for (const engine::Key key : pressed) {
            keys->PressKey(key);
        }
        taps = 0;
        scene.Tick();
        return taps;
    }

    // Dereferences what Find returns, so it relies on the constructor having loaded the scene with
    // the map screen.
    MenuScreen& map() { return *MenuScreen::Find(scene, "map"); }
    bool paused() { return engine::PauseSwitch::Of(scene).pausedByPlayer(); }

    // Declared first and therefore destroyed last, after the input and the subscription that work
    // with it.
    engine::Scene scene;
    std::shared_ptr<ScriptInputSource> keys = std::make_shared<ScriptInputSource>();
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> onClick = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    int taps = 0;
    engine::Subscription subscription;
    std::shared_ptr<GameInput> input;
};

// The empty frame shows that a key gives its tap once and does not repeat it a frame later.
TEST_F(GameInputKeys, SpaceOrEnterIsOneTapAPressOnTheLevel) {
    using engine::Key;
    EXPECT_EQ(Press({Key::Space}), 1);
    EXPECT_EQ(Press({}), 0);
    EXPECT_EQ(Press({Key::Enter}), 1);
    EXPECT_EQ(Press({Key::Up, Key::PageDown}), 0);
    EXPECT_FALSE(paused());
}

// Esc and Space in one frame close the map and still give 0 taps, so the frame that closes a
// screen passes nothing to the level. A frame later Space gives 1, and the next Esc finds no
// screen to close and pauses instead.
TEST_F(GameInputKeys, EscapeClosesTheOpenScreenWhoseKeysTheyAreAndOnlyThenPauses) {
    using engine::Key;
    map().Open();
    EXPECT_EQ(Press({Key::Space}), 0) << "the screen's Space reached the level";
    EXPECT_EQ(Press({Key::Escape, Key::Space}), 0) << "the Esc that closed the screen let a Space through";
    EXPECT_FALSE(map().isOpen());
    EXPECT_FALSE(paused());
    EXPECT_EQ(Press({Key::Space}), 1);
    EXPECT_EQ(Press({Key::Escape}), 0);
    EXPECT_TRUE(paused());
}

TEST_F(GameInputKeys, PPausesEvenOverAScreenAndTheKeysAfterItInItsFrameAreNobodys) {
    using engine::Key;
    map().Open();
    EXPECT_EQ(Press({Key::P}), 0);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(map().isOpen());
    // Clears the pause and the screen so that the last press meets the bare level. Space alone
    // would give 1 there, so the 0 is owed to the P pressed before it.
    engine::PauseSwitch::Of(scene).SetPausedByPlayer(false);
    map().Close();
    EXPECT_EQ(Press({Key::P, Key::Space}), 0);
}

}  // namespace
}  // namespace Pellworth
