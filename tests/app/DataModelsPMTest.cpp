// SPDX-License-Identifier: MIT
#include "app/DataModelsPM.hpp"

#include "app/ContentLoader.hpp"
#include "app/DataModelsEntity.hpp"
#include "engine/core/LogCapture.hpp"
#include "engine/core/RecordingPreferenceStore.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/TempFolder.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "vehicles/ChosenCar.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

using engine::RecordingPreferenceStore;
using Write = RecordingPreferenceStore::Write;

// The record text of a fresh start. Tests compare it character for character, so the key order
// level, levelCounter, coins matters as much as the zeros.
constexpr const char* kFresh = R"({"level":0,"levelCounter":0,"coins":0})";

// The shared values the root entity would hand the store, and the store itself on a recording
// preference store, so every write can be counted. One per case: each case starts from nothing.
struct Rig {
    // The context built in Create carries no store, so this one has to be in the scene's services
    // before Create runs.
    Rig() { scene.services().preferences = store; }

    // Puts text under a key as an earlier run would have, and starts counting writes after it.
    void Seed(const std::string& key, const std::string& text) {
        store->SetString(key, text);
        // Seeding goes through SetString and so lands in the recorded writes itself; moving the
        // mark past it leaves only the writes made afterwards to be counted.
        seeded = store->writes().size();
    }

    // Loading happens during construction: the tests read the published values and the first write
    // straight after this call. Seed and content therefore have to be set before it. The
    // properties are shared with the rig, so a test changes them directly and the store reacts.
    std::shared_ptr<DataModelsPM> Create() {
        pm = std::make_shared<DataModelsPM>(DataModelsPM::ctx{.content = content,
                                                              .playerData = playerData,
                                                              ._levelIndex = levelIndex,
                                                              .levelCounter = levelCounter,
                                                              .saveGame = saveGame,
                                                              .shopCurrencyAmount = coins,
                                                              .roundCounter = roundCounter,
                                                              .garage = garage,
                                                              .purchased = purchased});
        return pm;
    }

    // The writes made since the seed.
    std::vector<Write> Writes() const {
        // A copy of the tail from the mark on. It does not grow with later writes, so tests call
        // this again after each step.
        return {store->writes().begin() + static_cast<std::ptrdiff_t>(seeded), store->writes().end()};
    }

    std::vector<int> Published() const { return {levelIndex->Value(), levelCounter->Value(), coins->Value()}; }

    // Counts Error lines alone, so an expected zero still allows warnings and information lines.
    std::size_t ErrorLines() const {
        return static_cast<std::size_t>(std::count_if(log.lines().begin(), log.lines().end(), [](const auto& line) {
            return line.level == engine::LogLevel::Error;
        }));
    }

    // Members are destroyed in reverse order: the store under test, declared last, lets go first,
    // while the scene, the log capture and the shared values still exist.
    engine::Scene scene;
    engine::LogCapture log;
    std::shared_ptr<RecordingPreferenceStore> store = std::make_shared<RecordingPreferenceStore>();
    // Position of the first write that counts. It stays 0 when nothing is seeded, and a test may
    // move it forward to leave out the writes of the load as well.
    std::size_t seeded = 0;

    std::shared_ptr<engine::ReactiveProperty<std::shared_ptr<PlayerData>>> playerData =
        std::make_shared<engine::ReactiveProperty<std::shared_ptr<PlayerData>>>();
    std::shared_ptr<engine::ReactiveProperty<int>> levelIndex = std::make_shared<engine::ReactiveProperty<int>>();
    std::shared_ptr<engine::ReactiveProperty<int>> levelCounter = std::make_shared<engine::ReactiveProperty<int>>();
    std::shared_ptr<Tamber::Reactive::ReactiveTrigger> saveGame = std::make_shared<Tamber::Reactive::ReactiveTrigger>();
    std::shared_ptr<engine::ReactiveProperty<int>> coins = std::make_shared<engine::ReactiveProperty<int>>();
    // Starts at 7 rather than 0, so that a load which published a zero here would be noticed.
    std::shared_ptr<engine::ReactiveProperty<int>> roundCounter = std::make_shared<engine::ReactiveProperty<int>>(7);
    // Null unless a test sets it, so most cases run without a garage catalogue; the garage tests
    // fill it in before Create.
    std::shared_ptr<IContent> content;
    std::shared_ptr<engine::ReactiveProperty<GarageRecord>> garage =
        std::make_shared<engine::ReactiveProperty<GarageRecord>>();
    std::shared_ptr<Tamber::Reactive::ReactiveEvent<int, int, int>> purchased =
        std::make_shared<Tamber::Reactive::ReactiveEvent<int, int, int>>();
    std::shared_ptr<DataModelsPM> pm;
};

// Each test gets a fixture object of its own, and with it an empty store. Tests that loop over
// several saved texts use a local Rig instead, because one fixture would carry the first case's
// entries into the next.
class DataModelsPMTest : public ::testing::Test, protected Rig {};

TEST_F(DataModelsPMTest, FirstLaunchPublishesZerosAndWritesTheEntryOnceAtOnce) {
    Create();
    EXPECT_EQ(Published(), (std::vector<int>{0, 0, 0}));
    ASSERT_NE(playerData->Value(), nullptr);
    EXPECT_EQ(playerData->Value()->ToJson(), kFresh);
    // Comparing the whole list catches a second write as well as a missing one: publishing the
    // loaded coins must not save the record again.
    EXPECT_EQ(Writes(), (std::vector<Write>{{"saved", kFresh}}));
    EXPECT_EQ(ErrorLines(), 0u);
    EXPECT_EQ(roundCounter->Value(), 7) << "the round counter is carried, never touched";
}

TEST_F(DataModelsPMTest, EmptyEntryIsAFirstLaunch) {
    Seed("saved", "");
    Create();
    EXPECT_EQ(Published(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Writes(), (std::vector<Write>{{"saved", kFresh}}));
    EXPECT_EQ(ErrorLines(), 0u);
    EXPECT_FALSE(store->HasKey("saved.corrupt"));
}

// Reading is lenient and writing is strict: absent numbers become 0, unknown keys are dropped, and
// key order and letter case do not matter, while the text written back has one fixed form. For
// example, coins 5, an extra array, counter 4 and level 2 publish as 2, 4, 5 and are written back
// in the order level, levelCounter, coins.
TEST(DataModelsPM, LoadsSavedProgressAndWritesItBackInTheStoredForm) {
    const struct {
        const char* saved;
        std::vector<int> published;  // level index, level counter, coins
        const char* writtenBack;
    } cases[] = {
        {R"({"coins":25})", {0, 0, 25}, R"({"level":0,"levelCounter":0,"coins":25})"},
        {R"({"coins":5,"extra":[1],"levelCounter":4,"level":2})",
         {2, 4, 5},
         R"({"level":2,"levelCounter":4,"coins":5})"},
        {R"({"Level":3,"LEVELCOUNTER":9})", {3, 9, 0}, R"({"level":3,"levelCounter":9,"coins":0})"},
        // Past the end of the level list, or negative: published as it is; the catalogue maps it.
        {R"({"level":250,"levelCounter":251,"coins":0})",
         {250, 251, 0},
         R"({"level":250,"levelCounter":251,"coins":0})"},
        {R"({"level":-4})", {-4, 0, 0}, R"({"level":-4,"levelCounter":0,"coins":0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        Rig fixture;
        fixture.Seed("saved", c.saved);
        fixture.Create();
        EXPECT_EQ(fixture.Published(), c.published);
        // One write is expected even when the saved text already has the stored form, as in the
        // row with level 250.
        EXPECT_EQ(fixture.Writes(), (std::vector<Write>{{"saved", c.writtenBack}}));
        ASSERT_NE(fixture.playerData->Value(), nullptr);
        EXPECT_EQ(fixture.playerData->Value()->ToJson(), c.writtenBack);
    }
}

TEST_F(DataModelsPMTest, EveryCoinChangeWritesAndAnUnchangedAmountWritesNothing) {
    Seed("saved", R"({"level":1,"levelCounter":2,"coins":10})");
    Create();
    // The load itself writes once, so later counts are measured from here and not from zero.
    const std::size_t afterLoad = Writes().size();

    // The index and counter are taken at the moment of writing, not kept from the load.
    levelIndex->SetValue(4);
    levelCounter->SetValue(6);
    EXPECT_EQ(Writes().size(), afterLoad) << "only coins and the save request write";

    // The record is put together from the live values: it holds level 4 and counter 6, set just
    // above, and not the 1 and 2 that were loaded.
    coins->SetValue(20);
    ASSERT_EQ(Writes().size(), afterLoad + 1);
    EXPECT_EQ(Writes().back(), (Write{"saved", R"({"level":4,"levelCounter":6,"coins":20})"}));

    coins->SetValue(20);
    EXPECT_EQ(Writes().size(), afterLoad + 1);

    coins->SetValue(30);
    ASSERT_EQ(Writes().size(), afterLoad + 2);
    // Read back through the store's getter, so this checks the value it now holds as well as the
    // log of writes.
    EXPECT_EQ(store->GetString("saved"), R"({"level":4,"levelCounter":6,"coins":30})");
    EXPECT_EQ(playerData->Value()->coins, 30);
}

TEST_F(DataModelsPMTest, SaveRequestWritesTheCurrentIndexAndCounterEachTime) {
    Seed("saved", R"({"coins":25})");
    Create();
    int records = 0;
    // Holding the loaded record keeps it alive, so a later record cannot be given the same address
    // and the pointer comparison at the end is meaningful.
    std::shared_ptr<PlayerData> last = playerData->Value();
    const auto watch = playerData->Subscribe([&](const std::shared_ptr<PlayerData>&) { ++records; });
    // Zeroed after subscribing, so a call made during the subscription itself does not count
    // towards the two expected below.
    records = 0;
    // Cleared so that the line mentioning the saved entry has to come from the save request and
    // not from the load.
    log.Clear();
    const std::size_t afterLoad = Writes().size();

    levelIndex->SetValue(3);
    levelCounter->SetValue(7);
    saveGame->Notify();
    // Exactly one more write: changing the index and the counter adds none of its own, and the
    // request saves both together with the 25 coins loaded earlier.
    ASSERT_EQ(Writes().size(), afterLoad + 1);
    EXPECT_EQ(Writes().back(), (Write{"saved", R"({"level":3,"levelCounter":7,"coins":25})"}));
    EXPECT_TRUE(log.Contains("saved"));

    // Nothing changed, yet the request is honoured and the record is a new one, so its readers hear.
    saveGame->Notify();
    EXPECT_EQ(Writes().size(), afterLoad + 2);
    EXPECT_EQ(Writes().back().second, R"({"level":3,"levelCounter":7,"coins":25})");
    // A lower bound: the two requests must each be heard, while further notices, such as for the
    // index or counter changing, are allowed.
    EXPECT_GE(records, 2);
    EXPECT_NE(playerData->Value(), last);
}

// One bad field rejects the whole record. In the last text the level 2 is readable, yet 2.5 coins
// make the game start from level 0 and not from 2.
TEST(DataModelsPM, UnreadableTextIsKeptAsideAndTheGameStartsFresh) {
    const char* cases[] = {
        R"({"level":3,"coins")",       // cut short
        "null",                        // JSON null
        "[3,1,25]",                    // an array
        R"({"coins":"many"})",         // not a number
        R"({"level":2,"coins":2.5})",  // not a whole number
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Rig fixture;
        fixture.Seed("saved", text);
        fixture.Create();

        EXPECT_EQ(fixture.ErrorLines(), 1u);
        EXPECT_TRUE(fixture.log.Contains("saved.corrupt"));
        EXPECT_EQ(fixture.Published(), (std::vector<int>{0, 0, 0}));
        // Kept first, then the entry rewritten fresh: the old text is never lost in between.
        EXPECT_EQ(fixture.Writes(), (std::vector<Write>{{"saved.corrupt", text}, {"saved", kFresh}}));
        EXPECT_EQ(fixture.store->GetString("saved.corrupt"), text);
        EXPECT_EQ(fixture.store->GetString("saved"), kFresh);
    }
}

// Builds the full warning expected for one number. The saved value is given as the log prints it,
// which can differ from the stored text: 99999999999 keeps its digits, while -99999999999999999999
// appears as -1e+20.
std::string HeldInRange(const std::string& field, const std::string& saved, const std::string& readAs) {
    return "Saved progress: \"" + field + "\" is " + saved + ", out of range; it is read as " + readAs +
           "; the saved text is kept under \"saved.corrupt\".";
}

// Unlike unreadable text, a number out of range spoils only itself: with level 3 and 99999999999
// coins, the level stays 3 and the coins become 2147483647.
TEST(DataModelsPM, NumbersBeyond32BitsAreHeldInRangeWithTheTextKeptAside) {
    const struct {
        const char* saved;
        // The rows spell the lowest value as -2147483647 - 1 because the literal 2147483648 by
        // itself is past a 32-bit int.
        std::vector<int> published;  // level index, level counter, coins
        const char* writtenBack;
        // One entry for each number held in range, in the order logged. The last row expects two
        // warnings but still a single write of the text kept aside.
        std::vector<std::string> warnings;
    } cases[] = {
        // A balance past 32 bits is held at the top, never wrapped to a debt.
        {R"({"level":3,"coins":99999999999})",
         {3, 0, 2147483647},
         R"({"level":3,"levelCounter":0,"coins":2147483647})",
         {HeldInRange("coins", "99999999999", "2147483647")}},
        {R"({"level":-2147483649,"levelCounter":1})",
         {-2147483647 - 1, 1, 0},
         R"({"level":-2147483648,"levelCounter":1,"coins":0})",
         {HeldInRange("level", "-2147483649", "-2147483648")}},
        // Each number held in range is named; the text is kept once.
        {R"({"levelCounter":1e20,"coins":-99999999999999999999})",
         {0, 2147483647, -2147483647 - 1},
         R"({"level":0,"levelCounter":2147483647,"coins":-2147483648})",
         {HeldInRange("levelCounter", "1e+20", "2147483647"), HeldInRange("coins", "-1e+20", "-2147483648")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        Rig fixture;
        fixture.Seed("saved", c.saved);
        fixture.Create();
        EXPECT_EQ(fixture.Published(), c.published);
        // Kept first, then the entry rewritten in range: the old text is never lost in between.
        EXPECT_EQ(fixture.Writes(), (std::vector<Write>{{"saved.corrupt", c.saved}, {"saved", c.writtenBack}}));
        EXPECT_EQ(fixture.store->GetString("saved.corrupt"), c.saved);
        std::vector<std::string> warnings;
        for (const auto& line : fixture.log.lines()) {
            // Errors are collected too, so a case that logged one would fail the comparison; this
            // condition is to be a warning and nothing worse.
            if (line.level >= engine::LogLevel::Warning) {
                warnings.push_back(line.text);
            }
        }
        EXPECT_EQ(warnings, c.warnings);
    }
}

// Here the entity creates the store, so Create is not called and the rig's own pointer stays null.
// The shared properties outlive the disposal, which is why they can still be changed to show that
// nobody is listening for the store any more.
TEST_F(DataModelsPMTest, DisposedStoreWritesNothingMore) {
    DataModelsEntity entity(DataModelsEntity::ctx{.content = nullptr,
                                                  .playerData = playerData,
                                                  ._levelIndex = levelIndex,
                                                  .levelCounter = levelCounter,
                                                  .saveGame = saveGame,
                                                  .shopCurrencyAmount = coins,
                                                  .roundCounter = roundCounter});
    const std::size_t afterLoad = Writes().size();
    // The single write of a first launch; the literal counts below build on it.
    ASSERT_EQ(afterLoad, 1u);
    coins->SetValue(10);
    EXPECT_EQ(Writes().size(), 2u) << "the entity's store is live until disposed";

    entity.Dispose();
    // Both triggers for a write are tried after disposal, a changed amount and a save request,
    // since each could have been left connected.
    coins->SetValue(20);
    saveGame->Notify();
    EXPECT_EQ(Writes().size(), 2u);
}

// Progress written by one run is what the next run starts from, through a real file.
TEST(DataModelsPMFile, ProgressSurvivesReopeningTheFile) {
    // Declared outside the runs, so the folder and the file in it last from the first run to the
    // second.
    const engine::test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    const auto run = [&file](const std::function<void(Rig&)>& play) {
        Rig fixture;
        // Replaces the recording store that the rig installed, and must come before Create so that
        // the load reads the file. The rig's write counts say nothing in this test.
        fixture.scene.services().preferences = engine::PreferenceStore::Open(file);
        fixture.Create();
        play(fixture);
        fixture.pm->Dispose();
    };

    run([](Rig& first) {
        // This change saves the coins with index 0 and counter 0. The index and counter set next
        // reach the file only through the save request; without it the second run would start from
        // 0, 0, 40.
        first.coins->SetValue(40);
        first.levelIndex->SetValue(2);
        first.levelCounter->SetValue(3);
        first.saveGame->Notify();
    });
    run([](Rig& second) { EXPECT_EQ(second.Published(), (std::vector<int>{2, 3, 40})); });
}

// A garage of three cars: the starting one, one of 40 coins and one of 500.
class DataModelsPMGarageTest : public ::testing::Test, protected Rig {
protected:
    // An item's place in this list is the number used to press, own and choose it: 0 is CLASSIC, 1
    // PICKUP and 2 BUS. The content is set here because the test bodies call Create afterwards.
    DataModelsPMGarageTest() {
        auto prefabs = std::make_shared<PrefabsInfo>();
        prefabs->garage = std::make_shared<const GarageCatalogue>(
            GarageCatalogue{.items = {
                                GarageItem{.name = "CLASSIC", .body = "car", .price = 0},
                                GarageItem{.name = "PICKUP", .body = "car_pickup", .price = 40},
                                GarageItem{.name = "BUS", .body = "car_bus", .price = 500},
                            }});
        content = std::make_shared<ContentLoader>(ContentLoader::ctx{.prefabs = prefabs});
    }
};

TEST_F(DataModelsPMGarageTest, APurchaseSavesTheCoinsAndTheCarInOneCommitAndNothingStaleAfter) {
    Seed("saved", R"({"level":3,"levelCounter":5,"coins":100})");
    Create();
    // Moves the mark past the load's own writes, so the list checked below holds those of the
    // purchase alone.
    seeded = store->writes().size();
    const int batchesBefore = store->batches();
    std::vector<std::vector<int>> told;
    const auto watch = purchased->SubscribeWithSkip([&told](const int& item, const int& price, const int& left) {
        told.push_back({item, price, left});
    });

    // Car 1 costs 40 of the 100 coins, leaving 60. The press also chooses the car, so the garage
    // record gains it as owned and as chosen.
    const GarageRecord::Press press = pm->PressGarageItem(1);
    EXPECT_EQ(press.outcome, GarageRecord::Outcome::Bought);
    // One batch for both records means that coins cannot be saved as spent without the car, nor
    // the car without the payment.
    EXPECT_EQ(store->batches(), batchesBefore + 1);
    EXPECT_EQ(Writes(), (std::vector<Write>{{"saved", R"({"level":3,"levelCounter":5,"coins":60})"},
                                            {"garage", R"({"owned":[0,1],"chosen":1})"}}))
        << "the shared amount shows the new balance without the record written again";
    EXPECT_EQ(coins->Value(), 60);
    EXPECT_EQ(garage->Value(), (GarageRecord{.owned = {0, 1}, .chosen = 1}));
    EXPECT_EQ(told, (std::vector<std::vector<int>>{{1, 40, 60}}));
    EXPECT_EQ(ChosenCar::Of(scene).item().name, "PICKUP");

    seeded = store->writes().size();
    // The bus costs 500 and 60 coins are left, so the press is refused and neither record is
    // written.
    EXPECT_EQ(pm->PressGarageItem(2).outcome, GarageRecord::Outcome::CannotAfford);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(coins->Value(), 60);

    // Car 0 is already owned, so pressing it only changes the choice: the garage record is written
    // alone and no coins move.
    EXPECT_EQ(pm->PressGarageItem(0).outcome, GarageRecord::Outcome::Chose);
    EXPECT_EQ(Writes(), (std::vector<Write>{{"garage", R"({"owned":[0,1],"chosen":0})"}}));
    // The purchase lowered the shared amount without a second save; this checks that the silence
    // ended with it and an ordinary change writes again.
    coins->SetValue(70);
    EXPECT_EQ(Writes().back(), (Write{"saved", R"({"level":3,"levelCounter":5,"coins":70})"}))
        << "coins earned after a purchase are saved as before";
}

TEST_F(DataModelsPMGarageTest, ASavedRecordChoosesTheCarAndABrokenOneIsKeptAsideOnce) {
    const struct {
        const char* name;
        const char* text;
        // What the garage must hold after the load. Broken texts expect the default record, whose
        // chosen car is number 0, the CLASSIC.
        GarageRecord read;
        bool broken;
    } cases[] = {
        {"sound", R"({"owned":[0,2],"chosen":2})", {.owned = {0, 2}, .chosen = 2}, false},
        {"not JSON", "owned 0,2", {}, true},
        {"a car the garage does not sell", R"({"owned":[0,9],"chosen":9})", {}, true},
        {"chosen but not owned", R"({"owned":[0],"chosen":1})", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A rig for each case, separate from the fixture's own, so no garage entry carries over;
        // only the catalogue is borrowed from the fixture.
        Rig rig;
        rig.content = content;
        rig.Seed("garage", c.text);
        rig.Create();
        EXPECT_EQ(rig.garage->Value(), c.read);
        EXPECT_EQ(ChosenCar::Of(rig.scene).item().name, c.read.chosen == 2 ? "BUS" : "CLASSIC");
        EXPECT_EQ(rig.store->GetString("garage.corrupt"), c.broken ? c.text : "");
        EXPECT_EQ(rig.log.Count("garage.corrupt"), c.broken ? 1u : 0u);
        if (c.broken) {
            // The broken entry is replaced by the default record, which the next load can read.
            EXPECT_EQ(rig.store->GetString("garage"), GarageRecord{}.ToJson()) << "the next start warns no more";
        }
    }
}

}  // namespace
}  // namespace Pellworth

namespace Pellworth {
namespace {

// A store that writes down each change in order, as a crash would cut the sequence.
class OrderedStore final : public engine::IPreferenceStore {
public:
    std::string GetString(std::string_view key) const override { return values.GetString(key); }
    void SetString(std::string_view key, std::string_view value) override {
        // A step keeps the operation and the key but not the value, for example "set saved";
        // values are looked up in the inner store.
        steps.push_back("set " + std::string(key));
        values.SetString(key, value);
    }
    // A batch is taken apart into single sets, so each entry leaves a step of its own and the
    // order inside the batch can be seen.
    void SetStrings(std::span<const Entry> entries) override {
        for (const auto& [key, value] : entries) {
            SetString(key, value);
        }
    }
    bool HasKey(std::string_view key) const override { return values.HasKey(key); }
    void DeleteKey(std::string_view key) override {
        steps.push_back("delete " + std::string(key));
        values.DeleteKey(key);
    }
    void Save() override {}

    // Open to the test so that it can be filled directly, without leaving steps behind.
    engine::RecordingPreferenceStore values;
    std::vector<std::string> steps;
};

// All progress goes back to a first start's, every record beside it goes too, and the fresh
// progress record is written last: a crash half way still finds a whole progress record.
TEST(DataModelsPM, AResetLeavesTheProgressOfAFirstStartAndWritesItLast) {
    OrderedStore store;
    // Seeded through the inner store, so the list of steps holds only what the reset does;
    // otherwise the count at the end would be too high.
    store.values.SetString(DataModelsPM::kSavedKey, R"({"level":6,"levelCounter":9,"coins":120})");
    // Every listed record is made to exist first, so its absence afterwards proves a deletion.
    for (const char* key : DataModelsPM::kProgressRecordKeys) {
        store.values.SetString(key, "{}");
    }
    // The reset has to remove its records by key; emptying the whole store would lose this entry.
    store.values.SetString("unrelated", "kept");

    DataModelsPM::ResetProgress(store);

    EXPECT_EQ(store.GetString(DataModelsPM::kSavedKey), kFresh);
    for (const char* key : DataModelsPM::kProgressRecordKeys) {
        EXPECT_FALSE(store.HasKey(key)) << key;
    }
    EXPECT_EQ(store.GetString("unrelated"), "kept");
    // Stops the test here if nothing was recorded, because asking an empty vector for its last
    // element is undefined.
    ASSERT_FALSE(store.steps.empty());
    EXPECT_EQ(store.steps.back(), std::string("set ") + DataModelsPM::kSavedKey);
    // One step for each record beside the progress and one for the fresh progress itself, so a
    // repeated or additional change fails too.
    EXPECT_EQ(store.steps.size(), DataModelsPM::kProgressRecordKeys.size() + 1);
}

}  // namespace
}  // namespace Pellworth
