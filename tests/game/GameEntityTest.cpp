// SPDX-License-Identifier: MIT
#include "game/GameEntity.hpp"

#include "app/ContentLoader.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameTestScene.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

// The shipped catalogue, except that trimming only counts and leaves the list as it is. With a
// list that never shrinks, a second trim in the same run would be seen at once.
class TrimCountingContent final : public IContent {
public:
    // Wraps a real loader, so the other calls give the same levels and templates as in a normal
    // run and only trimming differs.
    explicit TrimCountingContent(std::shared_ptr<const PrefabsInfo> prefabs)
        : _real(std::make_shared<ContentLoader>(ContentLoader::ctx{.prefabs = std::move(prefabs)})) {}

    void Dispose() override { _real->Dispose(); }
    std::shared_ptr<const LevelContainer> GetLevelContainer(int levelIndex) override {
        return _real->GetLevelContainer(levelIndex);
    }
    int GetLevelCount() const override { return _real->GetLevelCount(); }
    TemplatePtr GetCamera() const override { return _real->GetCamera(); }
    int GetMaxSpawnedCars() const override { return _real->GetMaxSpawnedCars(); }
    TemplatePtr GetGround() const override { return _real->GetGround(); }
    TemplatePtr GetCar() const override { return _real->GetCar(); }
    TemplatePtr GetFinish() const override { return _real->GetFinish(); }
    TemplatePtr GetCountChnager() const override { return _real->GetCountChnager(); }
    TemplatePtr GetHome() const override { return _real->GetHome(); }
    TemplatePtr GetCarCounter() const override { return _real->GetCarCounter(); }
    TemplatePtr GetObstacle(ObstacleType type) const override { return _real->GetObstacle(type); }
    TemplatePtr GetCloneCar() const override { return _real->GetCloneCar(); }
    TemplatePtr GetCoin() const override { return _real->GetCoin(); }
    TemplatePtr GetCanvasText() const override { return _real->GetCanvasText(); }
    // Overrides the trim without forwarding it, so GetLevelCount stays at its full value and an
    // index past the end stays past it on each later load.
    void reBuildLevels() override { ++trims; }

    int trims = 0;

private:
    std::shared_ptr<ContentLoader> _real;
};

class GameEntityTest : public ::testing::Test {
protected:
    // A test that never called StartRun has no game to dispose, hence the check.
    ~GameEntityTest() override {
        if (game) {
            game->Dispose();
        }
    }

    // The game as a run with this saved index starts it, with the level's scene loaded.
    void StartRun(int savedIndex, std::shared_ptr<IContent> catalogue = nullptr) {
        // Replaces the shared values, so a test that starts several runs must dispose the previous
        // game first. The subscriptions are made after the game is built, so the load it performs
        // on construction is not counted: saves and loads tell only what happens afterwards. The
        // closing tick lets the level's scene finish loading.
        values = std::make_unique<test::SharedValues>(savedIndex);
        // Without a catalogue of its own, each run gets a new loader with ten levels, so a trim
        // made in one case cannot carry over into the next.
        content = catalogue ? std::move(catalogue)
                            : std::make_shared<ContentLoader>(ContentLoader::ctx{.prefabs = TenLevels()});
        game = std::make_shared<GameEntity>(values->Context(content));
        counting = {
            values->saveGame->Subscribe([this] {
                ++saves;
                savedIndices.push_back(values->levelIndex->Value());
            }),
            game->LevelLoaded()->Subscribe([this] { ++loads; }),
        };
        world.scene().Tick();
    }

    // A finger touching the game area and lifting, as the player taps a result screen.
    void Tap() {
        // Press and release each get their own tick, so the input is seen as a touch in one frame
        // and a lift in a later one.
        world.fingers().Press(0, {540.0f, 1700.0f});
        world.scene().Tick();
        world.fingers().Release(0);
        world.scene().Tick();
    }

    // Needs at least one recorded load, which StartRun provides through the game's first level.
    const test::RecordingObserver::Load& LastLoad() const { return values->observer->loads.back(); }

    // The shipped catalogue cut to its first ten levels, so the wrap and trim cases read plainly.
    std::shared_ptr<const PrefabsInfo> TenLevels() const {
        // Works on a copy, so cutting the list leaves the scene's own catalogue whole. The resize
        // is a cut only while the shipped list has at least ten levels.
        auto prefabs = std::make_shared<PrefabsInfo>(*world.content().prefabs);
        prefabs->levels.resize(10);
        return prefabs;
    }

    test::GameTestScene world;
    std::unique_ptr<test::SharedValues> values;
    std::shared_ptr<IContent> content;
    std::shared_ptr<GameEntity> game;
    std::vector<engine::Subscription> counting;
    int saves = 0;
    std::vector<int> savedIndices;
    int loads = 0;
};

// Subscribers write to one journal, so the order across different triggers and properties can be
// compared as a single list.
TEST_F(GameEntityTest, ALevelLoadTearsDownThenRecordsAndSavesTheIndexBeforeBuildingAndStarting) {
    StartRun(3);
    std::vector<std::string> journal;
    const auto state = [this] { return std::string(GameStateName(values->gameState->Value())); };
    // Both properties deliver their current value on subscription; Skip(1) drops it, so the
    // journal holds changes only.
    const std::vector<engine::Subscription> watching{
        values->_destroy->Subscribe(
            [&] { journal.push_back("destroy at " + std::to_string(values->levelIndex->Value())); }),
        values->levelIndex->AsObservable().Skip(1).Subscribe(
            [&](const int& index) { journal.push_back("index " + std::to_string(index)); }),
        values->saveGame->Subscribe([&] {
            // Records the state and the number of grounds at the moment of saving, which shows
            // whether the old level is already gone and the new one not yet built.
            journal.push_back("save " + std::to_string(values->levelIndex->Value()) + " in " + state() +
                              " with grounds " + std::to_string(world.CountRoots("Ground")));
        }),
        values->gameState->AsObservable().Skip(1).Subscribe(
            [&](const GameState& s) { journal.push_back("state " + std::string(GameStateName(s))); }),
        game->LevelLoaded()->Subscribe(
            [&] { journal.push_back("loaded with grounds " + std::to_string(world.CountRoots("Ground"))); }),
    };
    values->gameState->SetValue(GameState::FINISH);
    // Moving to FINISH has itself been written down, so the journal is emptied to hold only what
    // the tap causes.
    journal.clear();

    Tap();

    // The teardown still sees the old index 3, and the save comes with 4 set, no ground standing
    // and the state still FINISH. START comes only after the save, and by the time the load is
    // announced the new ground is there.
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy at 3", "index 4", "save 4 in FINISH with grounds 0",
                                                 "state START", "loaded with grounds 1"}));
}

// Winning adds one to the index and losing keeps it. A trim happens only when the index reaches
// the list's length, so losing on 9 of 10 leaves all ten levels, while winning there makes 10 and
// trims. The file is then found at the index modulo the new length: 10 % 6 = 4, and of the
// original positions 1, 3, 5, 7, 8 and 9 left over, that is 8.
TEST_F(GameEntityTest, ATapOnAResultScreenLoadsTheNextOrTheSameLevelAndTrimsPastTheEnd) {
    struct Case {
        const char* name;
        int saved;
        GameState screen;
        int loadedIndex;
        const char* file;
        int levelCount;
    };
    const Case cases[] = {
        {"winning 3 of 10 goes on to 4", 3, GameState::FINISH, 4, "levels/level05.json", 10},
        {"losing 3 plays 3 again", 3, GameState::GAMEOVER, 3, "levels/level04.json", 10},
        // Trimming drops the levels that stood at 0, 2, 4 and 6; 10 wraps onto position 4 of the
        // six left, the ninth level.
        {"winning the last of 10 trims to 6 and wraps onto position 4", 9, GameState::FINISH, 10, "levels/level09.json",
         6},
        {"losing the last of 10 plays it again untrimmed", 9, GameState::GAMEOVER, 9, "levels/level10.json", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (game) {
            // The old game goes before StartRun replaces the values it was built on, and before
            // the counters are reset, so nothing it does while closing is counted.
            game->Dispose();
        }
        saves = loads = 0;
        savedIndices.clear();
        StartRun(c.saved);
        values->gameState->SetValue(c.screen);

        Tap();

        EXPECT_EQ(values->levelIndex->Value(), c.loadedIndex);
        // Comparing the whole list checks the index and also that it was saved exactly once, even
        // when a loss leaves it unchanged.
        EXPECT_EQ(savedIndices, std::vector<int>{c.loadedIndex});
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(values->gameState->Value(), GameState::START);
        EXPECT_EQ(LastLoad().index, c.loadedIndex);
        EXPECT_EQ(LastLoad().file, c.file);
        EXPECT_EQ(content->GetLevelCount(), c.levelCount);
    }
}

TEST_F(GameEntityTest, ASavedIndexPastTheEndTrimsBeforeTheFirstLoadAndTheListStaysTrimmed) {
    StartRun(12);
    // The run's own first load is the only one so far, so the trim did not cost an extra load.
    ASSERT_EQ(values->observer->loads.size(), 1u);
    EXPECT_EQ(LastLoad().index, 12);
    EXPECT_EQ(LastLoad().file, "levels/level02.json");  // position 0 of the six left
    EXPECT_EQ(content->GetLevelCount(), 6);

    values->gameState->SetValue(GameState::FINISH);
    // The saved index keeps growing past the shortened list without another trim: 13 % 6 = 1, and
    // the second level left is the one that stood at 3.
    Tap();
    EXPECT_EQ(LastLoad().index, 13);
    EXPECT_EQ(LastLoad().file, "levels/level04.json");
    EXPECT_EQ(content->GetLevelCount(), 6);
}

// The three runs reach the end of the list at different moments, yet each must finish with one
// trim.
TEST_F(GameEntityTest, TheLevelListIsTrimmedAtMostOncePerRun) {
    struct Case {
        const char* name;
        int saved;
        int trimsAtStart;
    };
    const Case cases[] = {
        {"saved exactly at the end: trimmed as the run starts, not again as that index loads", 10, 1},
        {"saved past the end", 12, 1},
        {"saved on the last level: trimmed when it is won", 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (game) {
            game->Dispose();
        }
        // The test keeps its own pointer, so it can read the count while the game uses the same
        // object through IContent.
        const auto trimCounter = std::make_shared<TrimCountingContent>(TenLevels());
        StartRun(c.saved, trimCounter);
        EXPECT_EQ(trimCounter->trims, c.trimsAtStart);

        // From 9, the wins lead to 10, 11 and 12. The list still has ten levels, so each of these
        // is at or past the end, and a game that trimmed on every such load would count three.
        for (int win = 0; win < 3; ++win) {
            values->gameState->SetValue(GameState::FINISH);
            Tap();
        }
        values->gameState->SetValue(GameState::GAMEOVER);
        Tap();
        EXPECT_EQ(trimCounter->trims, 1);
        // Only the three wins move the index; the loss after them replays the same one.
        EXPECT_EQ(values->levelIndex->Value(), c.saved + 3);
    }
}

// Setting a property to the value it already has notifies nobody. Index 5 therefore stays silent
// on a restart, and the state speaks up only when it was not START before. Saving and rebuilding
// must happen all the same.
TEST_F(GameEntityTest, RestartingTheSameIndexSavesAndRebuildsWithoutAnnouncingANewIndex) {
    struct Case {
        GameState from;
        int stateNotifications;
    };
    // The restart button may be pressed on a fresh level too; START to START tells nobody.
    const Case cases[] = {{GameState::START, 0}, {GameState::PLAY, 1}, {GameState::GAMEOVER, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(GameStateName(c.from));
        if (game) {
            game->Dispose();
        }
        saves = loads = 0;
        savedIndices.clear();
        StartRun(5);
        values->gameState->SetValue(c.from);
        // Taken before the restart, so it refers to the old ground and turns false once that is
        // destroyed, even though a new object of the same name appears.
        const engine::Ref<engine::GameObject> oldGround = world.scene().Find("Ground");
        ASSERT_TRUE(oldGround);
        int indexNotifications = 0;
        int stateNotifications = 0;
        // Subscribed after the starting state is set and with the current value skipped, so only
        // the restart itself can raise the counts.
        const engine::Subscription i =
            values->levelIndex->AsObservable().Skip(1).Subscribe([&](const int&) { ++indexNotifications; });
        const engine::Subscription s =
            values->gameState->AsObservable().Skip(1).Subscribe([&](const GameState&) { ++stateNotifications; });

        values->GameOver->Notify();  // as the restart button or a tap on the lose screen asks
        world.scene().Tick();

        EXPECT_EQ(indexNotifications, 0);
        EXPECT_EQ(stateNotifications, c.stateNotifications);
        EXPECT_EQ(values->gameState->Value(), GameState::START);
        EXPECT_EQ(savedIndices, std::vector<int>{5});
        EXPECT_EQ(loads, 1);
        EXPECT_FALSE(oldGround);
        const engine::Ref<engine::GameObject> newGround = world.scene().Find("Ground");
        EXPECT_TRUE(newGround);
        // Finding a ground is not enough, since a leftover would be found too; the count proves
        // there is exactly one.
        EXPECT_EQ(world.CountRoots("Ground"), 1u);
    }
}

TEST_F(GameEntityTest, EachLoadUnloadsEveryLevelSceneButNeverTheMainScene) {
    StartRun(0);
    // Belongs to the main scene, so the reference would turn false if a load ever took that scene
    // down.
    const engine::Ref<engine::GameObject> keeper = world.scene().Find("Keeper");
    ASSERT_TRUE(keeper);
    EXPECT_EQ(world.LoadedScenes(), (std::vector<std::string>{"Main", "Level1"}));
    world.scene().sceneManager().LoadSceneAdditive(3);  // a stray scene left from elsewhere
    world.scene().Tick();
    ASSERT_EQ(world.LoadedScenes(), (std::vector<std::string>{"Main", "Level1", "Level3"}));

    // Asks for the next level: index 0 becomes 1, so Level2 replaces Level1, and the stray Level3
    // has to go as well.
    values->Finish->Notify();
    world.scene().Tick();
    EXPECT_EQ(world.LoadedScenes(), (std::vector<std::string>{"Main", "Level2"}));
    EXPECT_EQ(world.CountRoots("Decoration"), 1u);

    // The same scene unloaded and loaded again in one frame is replaced, neither lost nor doubled.
    values->GameOver->Notify();
    world.scene().Tick();
    EXPECT_EQ(world.LoadedScenes(), (std::vector<std::string>{"Main", "Level2"}));
    EXPECT_EQ(world.CountRoots("Decoration"), 1u);
    EXPECT_TRUE(keeper);
    // One for the win and one for the restart; the load at the start of the run came before
    // counting began.
    EXPECT_EQ(loads, 2);
}

}  // namespace
}  // namespace Pellworth
