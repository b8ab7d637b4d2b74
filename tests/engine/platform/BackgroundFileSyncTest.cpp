// SPDX-License-Identifier: MIT
#include "engine/platform/BackgroundFileSync.hpp"

#include "engine/core/WorkerModes.hpp"
#include "engine/platform/TempFolder.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

class BackgroundFileSyncModes : public ::testing::TestWithParam<WorkerMode> {};

TEST_P(BackgroundFileSyncModes, ServesEveryRequestAndSkipsAFileThatIsNotThere) {
    const test::TempFolder folder;
    const auto file = folder / "log";
    BackgroundFileSync sync(file, GetParam());
    sync.Request();
    sync.Wait();
    EXPECT_EQ(sync.flushes(), 1) << "a missing file is a flush with nothing to do";

    std::ofstream(file) << "written";
    for (int i = 0; i < 50; ++i) {
        sync.Request();
    }
    sync.Wait();
    // A burst is served by the flush running and at most one after it; inline, each request is
    // a flush of its own.
    EXPECT_GE(sync.flushes(), 2);
    EXPECT_LE(sync.flushes(), 51);
    EXPECT_EQ(test::TempFolder::ReadFile(file), "written");
}

TEST_P(BackgroundFileSyncModes, DestroyedWithARequestWaitingItServesItAndStops) {
    const test::TempFolder folder;
    const auto file = folder / "log";
    std::ofstream(file) << "x";
    int flushes = 0;
    {
        BackgroundFileSync sync(file, GetParam());
        sync.Request();
        sync.Wait();
        flushes = sync.flushes();
        sync.Request();
    }
    EXPECT_EQ(flushes, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, BackgroundFileSyncModes, test::kEveryWorkerMode, test::WorkerModeName);

// Where there are no threads, the page may be closed right after any frame: each request is served
// before Request returns.
TEST(BackgroundFileSync, InlineEachRequestIsServedWhenRequestReturns) {
    const test::TempFolder folder;
    const auto file = folder / "log";
    std::ofstream(file) << "written";
    BackgroundFileSync sync(file, WorkerMode::Inline);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        sync.Request();
        EXPECT_EQ(sync.flushes(), i);
    }
    sync.Wait();
    EXPECT_EQ(sync.flushes(), 3) << "nothing was left for Wait";
}

}  // namespace
}  // namespace engine
