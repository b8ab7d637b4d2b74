// SPDX-License-Identifier: MIT
#include "engine/platform/PendingStoreWrites.hpp"

#include "engine/core/LogCapture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
namespace {

// A file another program may lock: while locked every write reports the lock held. The game's own
// background work may hold it too, for a moment.
struct FakeFile {
    // Looked at before the other flag, so with both set the writer reports another program.
    bool locked = false;
    bool lockedByTheGame = false;
    std::map<std::string, std::string> values;
    // Refused attempts are recorded too, so a test can check the waits of writes that never
    // landed.
    std::vector<std::chrono::milliseconds> waits;  // what each attempt was allowed to wait
    std::vector<std::vector<std::string>> commits;  // the keys each landed commit held

    // The returned writer points back at this object, so the file must stay where it is and
    // outlive whoever holds the writer. In return, a test can flip the flags at any moment and the
    // next attempt sees it. A refused call changes no values; an accepted one applies the whole
    // span as a single commit.
    PendingStoreWrites::Writer writer() {
        return [this](const std::span<const PendingStoreWrites::Write> writes, const std::chrono::milliseconds wait) {
            waits.push_back(wait);
            if (locked) {
                return PendingStoreWrites::Outcome::kLockedByAnotherProgram;
            }
            if (lockedByTheGame) {
                return PendingStoreWrites::Outcome::kLockedByTheGame;
            }
            auto& keys = commits.emplace_back();
            for (const auto& [key, value] : writes) {
                keys.push_back(key);
                if (value) {
                    values[key] = *value;
                } else {
                    // A write without a value is a delete; erasing a key the file never had does
                    // nothing.
                    values.erase(key);
                }
            }
            return PendingStoreWrites::Outcome::kLanded;
        };
    }
};

// Members are built in this order and destroyed in reverse. The log capture comes first, so it
// also covers the making of the pending writes, and the file comes before them because their
// writer points into it.
class PendingStoreWritesTest : public ::testing::Test {
protected:
    const LogCapture _log;
    FakeFile _file;
    PendingStoreWrites _writes{"prefs.sqlite3", _file.writer()};
};

TEST_F(PendingStoreWritesTest, AWriteOnAFreeFileLandsAtOnceAndKeepsNothing) {
    _writes.Set("saved", "a");
    EXPECT_EQ(_file.values["saved"], "a");
    EXPECT_TRUE(_writes.empty());
    // Find answers for kept writes alone: null means nothing is waiting for the key, not that the
    // file lacks it. A pointer to an empty optional means a delete is waiting.
    EXPECT_EQ(_writes.Find("saved"), nullptr);
    EXPECT_TRUE(_log.lines().empty());
}

TEST_F(PendingStoreWritesTest, WhileLockedTheLatestValueOfEachKeyWinsAndLandsOnRelease) {
    _file.locked = true;
    _writes.Set("saved", "level 1");
    _writes.Set("coins", "10");
    _writes.Set("saved", "level 2");
    _writes.Set("old", "x");
    // The delete replaces the kept "x" under the same key, so "old" never reaches the file, not
    // even for a moment.
    _writes.Erase("old");
    EXPECT_TRUE(_file.values.empty());
    ASSERT_NE(_writes.Find("saved"), nullptr);
    EXPECT_EQ(*_writes.Find("saved"), "level 2");
    ASSERT_NE(_writes.Find("old"), nullptr);
    EXPECT_FALSE(_writes.Find("old")->has_value()) << "a kept delete reads as absent";

    _writes.Retry();
    EXPECT_FALSE(_writes.empty()) << "still locked";

    _file.locked = false;
    _writes.Retry();
    EXPECT_TRUE(_writes.empty());
    EXPECT_EQ(_file.values, (std::map<std::string, std::string>{{"coins", "10"}, {"saved", "level 2"}}));
}

TEST_F(PendingStoreWritesTest, ABatchKeptWhileLockedLandsInOneCommitWithWhateverElseWaits) {
    _file.locked = true;
    _writes.Set("settings", "muted");
    const std::pair<std::string_view, std::string_view> purchase[] = {{"saved", "coins 10"}, {"garage", "owned 3"}};
    _writes.SetAll(purchase);
    EXPECT_TRUE(_file.values.empty());
    ASSERT_NE(_writes.Find("garage"), nullptr);
    EXPECT_EQ(*_writes.Find("garage"), "owned 3") << "a kept batch reads back as written";

    _file.locked = false;
    _writes.Retry();
    EXPECT_TRUE(_writes.empty());
    // One commit holding all three keys: the batch is not split, and the earlier "settings" write
    // goes along with it. The keys arrive in ascending order, not in the order they were set.
    EXPECT_EQ(_file.commits, (std::vector<std::vector<std::string>>{{"garage", "saved", "settings"}}));
}

TEST_F(PendingStoreWritesTest, TheFrameNeverWaitsForTheLockAndOneWarningTellsOfIt) {
    _file.locked = true;
    // Set and Retry are both called in each of the five frames while the file stays locked, yet
    // one warning is expected for the whole stretch.
    for (int frame = 0; frame < 5; ++frame) {
        _writes.Set("saved", std::to_string(frame));
        _writes.Retry();
    }
    for (const auto wait : _file.waits) {
        EXPECT_EQ(wait, std::chrono::milliseconds(0));
    }
    EXPECT_EQ(_log.Count("locked by another program"), 1u);
    EXPECT_EQ(_log.Count("'saved'"), 1u);

    _file.locked = false;
    _writes.Retry();
    EXPECT_EQ(_log.Count("free again"), 1u);
    // A second lock later is a new stretch of waiting, told once again.
    _file.locked = true;
    // Set tries the file itself, so the new warning comes without a Retry.
    _writes.Set("saved", "later");
    EXPECT_EQ(_log.Count("locked by another program"), 2u);
}

TEST_F(PendingStoreWritesTest, TheGamesOwnLockKeepsTheWriteWithoutAWordAndAnotherProgramsIsStillTold) {
    _file.lockedByTheGame = true;
    _writes.Set("saved", "level 2");
    _writes.Retry();
    EXPECT_FALSE(_writes.empty());
    EXPECT_EQ(*_writes.Find("saved"), "level 2");
    EXPECT_TRUE(_log.lines().empty()) << "the game's own lock is no news to the player";

    // Another program takes the lock as the game's own work lets go of it.
    _file.lockedByTheGame = false;
    // The write has already been waiting when the holder changes. The warning must follow the
    // first refusal by another program, not the moment the write was first kept.
    _file.locked = true;
    _writes.Retry();
    EXPECT_EQ(_log.Count("locked by another program"), 1u);

    _file.locked = false;
    _writes.Retry();
    EXPECT_TRUE(_writes.empty());
    EXPECT_EQ(_file.values["saved"], "level 2");
}

TEST_F(PendingStoreWritesTest, QuittingWaitsOnlyTheBoundAndNamesWhatWasNotSaved) {
    const struct {
        const char* name;
        bool stillLocked;
    } cases[] = {{"released in time", false}, {"still locked", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file, log and writes in place of the fixture's, so the first case
        // leaves nothing behind for the second.
        FakeFile file;
        const LogCapture log;
        PendingStoreWrites writes("prefs.sqlite3", file.writer());
        file.locked = true;
        writes.Set("saved", "level 3");
        writes.Set("coins", "30");
        // Drops the zero waits recorded by the two Set calls, so the first entry checked below
        // belongs to Drain.
        file.waits.clear();
        file.locked = c.stillLocked;

        // Drain returns whether everything landed, and gives up what did not. The 2500 ms bound is
        // checked against each attempt's wait, not against their sum.
        const bool landed = writes.Drain(std::chrono::milliseconds(2500));
        EXPECT_EQ(landed, !c.stillLocked);
        EXPECT_TRUE(writes.empty()) << "nothing is kept after quitting";
        ASSERT_FALSE(file.waits.empty());
        for (const auto wait : file.waits) {
            EXPECT_LE(wait, std::chrono::milliseconds(2500));
        }
        EXPECT_GT(file.waits.front(), std::chrono::milliseconds(0)) << "quitting does wait for the lock";
        // The lost keys are named in ascending order, so 'coins' comes first although 'saved' was
        // set before it.
        EXPECT_EQ(log.Count("not saved: 'coins', 'saved'"), c.stillLocked ? 1u : 0u);
    }
}

}  // namespace
}  // namespace engine
