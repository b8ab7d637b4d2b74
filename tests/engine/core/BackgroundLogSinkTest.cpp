// SPDX-License-Identifier: MIT
#include "engine/core/BackgroundLogSink.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/WorkerModes.hpp"
#include "engine/platform/TempFolder.hpp"

#include <gtest/gtest.h>

#include <spdlog/logger.h>

#include <memory>
#include <string>

namespace engine {
namespace {

using test::TempFolder;

// Checks a log sink that writes a file through a worker. The parameterised tests hand GetParam()
// to the sink, so they run once for each mode; the plain tests cover the inline mode alone and the
// path through Log. Lines go in through a logger and are judged by reading the file back, which in
// thread mode has to wait for Drain or for the end of the sink. Each test has a TempFolder of its
// own, so no file is shared.
class BackgroundLogSinkModes : public ::testing::TestWithParam<WorkerMode> {};

TEST_P(BackgroundLogSinkModes, EveryLineReachesTheFileInOrder) {
    const TempFolder folder;
    const auto file = folder / "convoy.log";
    // The older text has to head the file afterwards, which proves that the sink appends and does
    // not truncate.
    TempFolder::WriteFile(file, "an older run\n");
    {
        auto sink = std::make_shared<BackgroundLogSink>(file, GetParam());
        sink->set_pattern("%v");
        // The logger shares ownership of the sink, so the sink ends only when both locals go at
        // the closing brace.
        spdlog::logger logger("background-test", sink);
        for (int i = 0; i < 200; ++i) {
            logger.info("line {}", i);
        }
        // In thread mode lines may still be queued here, and a read without this wait could miss
        // some.
        sink->Drain();
        const std::string written = TempFolder::ReadFile(file);
        EXPECT_EQ(written.rfind("an older run\nline 0\nline 1\n", 0), 0u) << "appended, in order";
        EXPECT_NE(written.find("line 199\n"), std::string::npos);
        logger.warn("the last words");
    }  // the sink goes: what was queued is written
    EXPECT_NE(TempFolder::ReadFile(file).find("the last words\n"), std::string::npos);
}

TEST_P(BackgroundLogSinkModes, AFileThatCannotBeOpenedIsRefused) {
    const TempFolder folder;
    EXPECT_THROW(BackgroundLogSink(folder / "missing-folder" / "convoy.log", GetParam()), spdlog::spdlog_ex);
}

INSTANTIATE_TEST_SUITE_P(Modes, BackgroundLogSinkModes, test::kEveryWorkerMode, test::WorkerModeName);

TEST(BackgroundLogSink, TheGameLogCanWriteThroughIt) {
    const TempFolder folder;
    const auto file = folder / "convoy.log";
    Log::OpenFile(file, true);
    Log::Info("window opened");
    Log::CloseFile();
    EXPECT_NE(TempFolder::ReadFile(file).find("[info] window opened"), std::string::npos);
}

// Where there are no threads, the page may be closed right after any frame: each line is in the
// file when the logging call returns, with nothing to drain.
TEST(BackgroundLogSink, InlineEachLineIsInTheFileWhenTheCallReturns) {
    const TempFolder folder;
    const auto file = folder / "convoy.log";
    auto sink = std::make_shared<BackgroundLogSink>(file, WorkerMode::Inline);
    sink->set_pattern("%v");
    spdlog::logger logger("inline-test", sink);
    logger.info("first");
    EXPECT_EQ(TempFolder::ReadFile(file), "first\n");
    logger.warn("second");
    EXPECT_EQ(TempFolder::ReadFile(file), "first\nsecond\n");
}

}  // namespace
}  // namespace engine
