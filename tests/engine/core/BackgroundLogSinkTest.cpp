#include "engine/core/BackgroundLogSink.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/TempFolder.hpp"

#include <gtest/gtest.h>

#include <spdlog/logger.h>

#include <memory>
#include <string>

namespace engine {
namespace {

using test::TempFolder;

TEST(BackgroundLogSink, EveryLineReachesTheFileInOrder) {
    const TempFolder folder;
    const auto file = folder / "convoy.log";
    TempFolder::WriteFile(file, "an older run\n");
    {
        auto sink = std::make_shared<BackgroundLogSink>(file);
        sink->set_pattern("%v");
        spdlog::logger logger("background-test", sink);
        for (int i = 0; i < 200; ++i) {
            logger.info("line {}", i);
        }
        sink->Drain();
        const std::string written = TempFolder::ReadFile(file);
        EXPECT_EQ(written.rfind("an older run\nline 0\nline 1\n", 0), 0u) << "appended, in order";
        EXPECT_NE(written.find("line 199\n"), std::string::npos);
        logger.warn("the last words");
    }  // the sink goes: what was queued is written
    EXPECT_NE(TempFolder::ReadFile(file).find("the last words\n"), std::string::npos);
}

TEST(BackgroundLogSink, TheGameLogCanWriteThroughIt) {
    const TempFolder folder;
    const auto file = folder / "convoy.log";
    Log::OpenFile(file, true);
    Log::Info("window opened");
    Log::CloseFile();
    EXPECT_NE(TempFolder::ReadFile(file).find("[info] window opened"), std::string::npos);
}

TEST(BackgroundLogSink, AFileThatCannotBeOpenedIsRefused) {
    const TempFolder folder;
    EXPECT_THROW(BackgroundLogSink(folder / "missing-folder" / "convoy.log"), spdlog::spdlog_ex);
}

}  // namespace
}  // namespace engine
