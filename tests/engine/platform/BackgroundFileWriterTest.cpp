#include "engine/platform/BackgroundFileWriter.hpp"

#include "TempFolder.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::TempFolder;

TEST(BackgroundFileWriter, TheLastWriteOfAFileWinsAndNoTemporaryIsLeft) {
    const TempFolder folder;
    const auto file = folder / "settings" / "player.json";
    {
        BackgroundFileWriter writer;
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

TEST(BackgroundFileWriter, AFailedWriteIsReportedAndTheOldFileKept) {
    const TempFolder folder;
    const auto blocked = folder / "a-file";
    TempFolder::WriteFile(blocked, "not a folder");
    BackgroundFileWriter writer;
    writer.Write(blocked / "player.json", "{}");
    writer.Flush();
    const auto failures = writer.TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("player.json"), std::string::npos) << failures[0];
    EXPECT_TRUE(writer.TakeFailures().empty()) << "each failure is handed over once";
    EXPECT_EQ(TempFolder::ReadFile(blocked), "not a folder");
}

}  // namespace
}  // namespace engine
