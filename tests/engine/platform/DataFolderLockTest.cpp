// SPDX-License-Identifier: MIT
#include "engine/platform/DataFolderLock.hpp"

#include "engine/platform/AsAPlayer.hpp"
#include "engine/platform/TempFolder.hpp"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace engine {
namespace {

// The message a second lock on the folder gets, or nothing when it takes the lock.
std::optional<std::string> TryLock(const std::filesystem::path& folder) {
    try {
        // The lock lives only until the return, so a successful probe leaves the folder free for
        // the next one. Errors of other types pass through and fail the test.
        const DataFolderLock lock(folder);
        return std::nullopt;
    } catch (const DataFolderLockError& error) {
        return error.what();
    }
}

// Locks the folder in a child process as a user with no special rights, since root writes any
// folder whatever its mode. Returns what TryLock returned ("" for the lock taken), or nothing when
// rights cannot be dropped.
// Whether the refusal says another game holds the folder (the game then says so in a box too).
bool RefusedForAnotherGame(const std::filesystem::path& folder) {
    try {
        const DataFolderLock lock(folder);
        return false;
    } catch (const DataFolderLockError& error) {
        return error.heldByAnotherGame();
    }
}

std::optional<std::string> TryLockAsAPlayer(const std::filesystem::path& folder) {
    return test::AsAPlayer([&] { return TryLock(folder).value_or(""); });
}

TEST(DataFolderLock, ASecondLockIsRefusedUntilTheFirstEnds) {
    const test::TempFolder folder;
    {
        const DataFolderLock first(folder.path());
        const auto refused = TryLock(folder.path());
        ASSERT_TRUE(refused);
        EXPECT_EQ(*refused, "another game is using the data folder '" + folder.path().string() + "'; close it first");
        EXPECT_TRUE(RefusedForAnotherGame(folder.path()));
        // Refused again, not taken over: the first still holds it.
        EXPECT_TRUE(TryLock(folder.path()));
    }
    EXPECT_EQ(TryLock(folder.path()), std::nullopt);
    const DataFolderLock again(folder.path());
    EXPECT_TRUE(TryLock(folder.path()));
}

TEST(DataFolderLock, FoldersAreLockedOneByOne) {
    const test::TempFolder one;
    const test::TempFolder other;
    const DataFolderLock first(one.path());
    EXPECT_EQ(TryLock(other.path()), std::nullopt);
}

TEST(DataFolderLock, AnotherProcessIsKeptOutAndLetInWhenTheHolderEnds) {
    const test::TempFolder folder;
    // A child process reports through its exit code whether it took the lock.
    const auto lockedInChild = [&folder] {
        const pid_t child = fork();
        if (child == 0) {
            // Leaves without unwinding, so the child neither destroys its copy of the temporary
            // folder nor runs the remaining tests. Exit code 0 means the lock was taken, 1 that it
            // was refused.
            _exit(TryLock(folder.path()) ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal has no exit code and counts as not having locked.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    {
        const DataFolderLock held(folder.path());
        EXPECT_FALSE(lockedInChild());
    }
    EXPECT_TRUE(lockedInChild());
}

TEST(DataFolderLock, AFolderThatCannotHoldTheLockFileIsNamed) {
    const test::TempFolder folder;
    const auto missing = folder / "no such folder";
    const auto refused = TryLock(missing);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("cannot lock the data folder '" + missing.string() + "'"), std::string::npos) << *refused;
    EXPECT_NE(refused->find("No such file or directory"), std::string::npos) << *refused;
    EXPECT_FALSE(RefusedForAnotherGame(missing)) << "no other game involved";
}

TEST(DataFolderLock, AReadOnlyFolderIsRefusedForItsModeUnlessItsLockFileIsThere) {
    const struct {
        const char* name;
        bool lockFileLeft;
        bool locked;
    } cases[] = {
        {"no lock file yet", false, false},
        // The lock still keeps a second game out; the saved data then says it cannot be written.
        {"lock file left from an earlier game", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder;
        if (c.lockFileLeft) {
            test::TempFolder::WriteFile(folder / DataFolderLock::kFileName, "");
        }
        std::filesystem::permissions(folder.path(), std::filesystem::perms(0555));

        const auto refused = TryLockAsAPlayer(folder.path());

        std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
        if (!refused) {
            GTEST_SKIP() << "cannot run as a user without root rights";
        }
        if (c.locked) {
            EXPECT_EQ(*refused, "");
        } else {
            EXPECT_EQ(*refused, "cannot write the data folder '" + folder.path().string() + "': cannot create '" +
                                    (folder / DataFolderLock::kFileName).string() + "': Permission denied");
        }
    }
}

}  // namespace
}  // namespace engine
