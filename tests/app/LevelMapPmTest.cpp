// SPDX-License-Identifier: MIT
// The furthest level reached: seeded from the saved progress, raised by every further level
// loaded, never lowered by a replay, and a broken record set aside.

#include "app/LevelMapPm.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/core/RecordingPreferenceStore.hpp"
#include "engine/scene/Scene.hpp"
#include "model/LevelMapRecord.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace Pellworth {
namespace {

// Runs a LevelMapPm against a recording preference store and a level index that the test drives.
// The store goes into the scene's services before Create builds the object, and a test that needs
// an earlier record writes it in between. Passing one store to two rigs in turn plays two runs of
// the game. Tests compare the live value with the record parsed back from the store.
struct Rig {
    explicit Rig(
        std::shared_ptr<engine::RecordingPreferenceStore> kept = std::make_shared<engine::RecordingPreferenceStore>())
        : store(std::move(kept)) {
        scene.services().preferences = store;
    }

    // The progress is set before construction, so it acts as the starting value and not as a level
    // change. The object shares this same property, which is how later SetValue calls reach it.
    std::shared_ptr<LevelMapPm> Create(int progressLevel) {
        levelIndex->SetValue(progressLevel);
        pm = std::make_shared<LevelMapPm>(LevelMapPm::ctx{._levelIndex = levelIndex});
        return pm;
    }

    int Stored() const { return LevelMapRecord::FromJson(store->GetString(LevelMapRecord::kKey)).furthest(); }

    // Counts warnings from any source, so an expected 0 also rules out unrelated ones.
    std::size_t Warnings() const {
        return static_cast<std::size_t>(std::count_if(log.lines().begin(), log.lines().end(), [](const auto& line) {
            return line.level == engine::LogLevel::Warning;
        }));
    }

    std::shared_ptr<engine::RecordingPreferenceStore> store;
    engine::Scene scene;
    engine::LogCapture log;
    std::shared_ptr<engine::ReactiveProperty<int>> levelIndex = std::make_shared<engine::ReactiveProperty<int>>();
    // Declared last and so released first, while the scene, its services and the log capture still
    // exist.
    std::shared_ptr<LevelMapPm> pm;
};

TEST(LevelMapPm, StartsFromTheRecordOrTheSavedProgressWhicheverIsFurther) {
    struct Case {
        const char* name;
        const char* record;  // nullptr: none in the store
        int progressLevel;
        int furthest;
    };
    // The larger number wins on either side: record 11 with progress 3 gives 11, record 2 with
    // progress 7 gives 7, and the winner is what the store holds afterwards.
    const Case cases[] = {
        {"a fresh install", nullptr, 0, 0},
        {"a player who saved before the map existed", nullptr, 11, 11},
        {"a player who replayed an earlier level", R"({"furthest":11})", 3, 11},
        {"a record behind the progress", R"({"furthest":2})", 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        if (c.record) {
            rig.store->SetString(LevelMapRecord::kKey, c.record);
        }
        rig.Create(c.progressLevel);
        EXPECT_EQ(rig.pm->furthest()->Value(), c.furthest);
        EXPECT_EQ(rig.Stored(), c.furthest);
        EXPECT_EQ(rig.Warnings(), 0u);
    }
}

TEST(LevelMapPm, RisesWithEveryFurtherLevelAndKeepsItThroughAReplay) {
    auto store = std::make_shared<engine::RecordingPreferenceStore>();
    {
        // The inner scope ends the first run before the second begins, so only the store carries
        // the 12 across.
        Rig rig(store);
        rig.Create(4);
        rig.levelIndex->SetValue(5);
        // Skips from 5 to 12: the value follows the level loaded and does not count up by one.
        rig.levelIndex->SetValue(12);
        EXPECT_EQ(rig.pm->furthest()->Value(), 12);
        EXPECT_EQ(rig.Stored(), 12);

        rig.levelIndex->SetValue(2);  // replayed from the map
        EXPECT_EQ(rig.pm->furthest()->Value(), 12);
        EXPECT_EQ(rig.Stored(), 12);
    }
    // The next run reads it back, though the progress now says level 3.
    Rig next(store);
    next.Create(2);
    EXPECT_EQ(next.pm->furthest()->Value(), 12);
}

TEST(LevelMapPm, ABrokenRecordIsKeptAsideOnceAndReadsAsTheProgress) {
    // Valid JSON can be broken as well: a text for a number, a negative level, a missing field, or
    // an array in place of an object.
    const char* broken[] = {"not json", R"({"furthest":"far"})", R"({"furthest":-3})", R"({"level":4})", "[12]"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        Rig rig;
        rig.store->SetString(LevelMapRecord::kKey, text);
        rig.Create(6);
        EXPECT_EQ(rig.pm->furthest()->Value(), 6);
        // The set-aside copy must match the original text exactly, so nothing of the unreadable
        // record is lost when the new one replaces it.
        EXPECT_EQ(rig.store->GetString(LevelMapRecord::kCorruptKey), text);
        EXPECT_EQ(rig.Warnings(), 1u);
        // Written afresh, so the next start reads it without a warning.
        EXPECT_EQ(rig.Stored(), 6);
    }
}

}  // namespace
}  // namespace Pellworth
