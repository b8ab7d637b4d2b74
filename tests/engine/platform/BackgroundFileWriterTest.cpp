// SPDX-License-Identifier: MIT
#include "engine/platform/BackgroundFileWriter.hpp"

#include "TempFolder.hpp"
#include "engine/core/WorkerModes.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::TempFolder;

// Runs the writer's tests once per worker mode, since the same promises must hold however the
// writes are carried out. Results are read from disk only after Flush or after the writer is
// destroyed, because until then a write may still be waiting. The inline test further down needs
// neither and reads right after Write returns.
class BackgroundFileWriterModes : public ::testing::TestWithParam<WorkerMode> {};

TEST_P(BackgroundFileWriterModes, TheLastWriteOfAFileWinsAndNoTemporaryIsLeft) {
    const TempFolder folder;
    // The test never makes the "settings" folder, so the writer has to create it before the first
    // write can land.
    const auto file = folder / "settings" / "player.json";
    {
        BackgroundFileWriter writer(GetParam());
        // Fifty writes to one path let a newer text overtake one still waiting. Which versions
        // reach the disk in between is left open; after Flush it must be the one from i = 49.
        for (int i = 0; i < 50; ++i) {
            writer.Write(file, "version " + std::to_string(i));
        }
        writer.Flush();
        EXPECT_EQ(TempFolder::ReadFile(file), "version 49");
        writer.Write(file, "at shutdown");
    }  // destroying the writer writes what is waiting
    EXPECT_EQ(TempFolder::ReadFile(file), "at shutdown");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_P(BackgroundFileWriterModes, AFailedWriteIsReportedAndTheOldFileKept) {
    const TempFolder folder;
    // A plain file stands where the parent folder should be, so the write fails even for root,
    // whom a folder's mode would not stop.
    const auto blocked = folder / "a-file";
    TempFolder::WriteFile(blocked, "not a folder");
    BackgroundFileWriter writer(GetParam());
    writer.Write(blocked / "player.json", "{}");
    writer.Flush();
    const auto failures = writer.TakeFailures();
    // ASSERT rather than EXPECT, because the next line indexes the first failure.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("player.json"), std::string::npos) << failures[0];
    EXPECT_TRUE(writer.TakeFailures().empty()) << "each failure is handed over once";
    EXPECT_EQ(TempFolder::ReadFile(blocked), "not a folder");
}

INSTANTIATE_TEST_SUITE_P(Modes, BackgroundFileWriterModes, test::kEveryWorkerMode, test::WorkerModeName);

// Where there are no threads, the page may be closed right after any frame: each write is whole on
// disk, through its temporary file, before Write returns, and a failure is known at once.
TEST(BackgroundFileWriter, InlineEachWriteIsDoneWhenWriteReturns) {
    const TempFolder folder;
    const auto file = folder / "settings" / "player.json";
    const auto blocked = folder / "a-file";
    TempFolder::WriteFile(blocked, "not a folder");
    BackgroundFileWriter writer(WorkerMode::Inline);
    for (const char* contents : {"first", "second"}) {
        SCOPED_TRACE(contents);
        writer.Write(file, contents);
        EXPECT_EQ(TempFolder::ReadFile(file), contents);
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
        EXPECT_TRUE(writer.TakeFailures().empty());
    }
    writer.Write(blocked / "player.json", "{}");
    const auto failures = writer.TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("player.json"), std::string::npos) << failures[0];
    EXPECT_EQ(TempFolder::ReadFile(file), "second") << "a failure elsewhere leaves other files alone";
}

}  // namespace
}  // namespace engine
