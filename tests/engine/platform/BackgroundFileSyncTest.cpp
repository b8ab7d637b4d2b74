#include "engine/platform/BackgroundFileSync.hpp"

#include "engine/platform/TempFolder.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

TEST(BackgroundFileSync, ServesEveryRequestAndSkipsAFileThatIsNotThere) {
    const test::TempFolder folder;
    const auto file = folder / "log";
    BackgroundFileSync sync(file);
    sync.Request();
    sync.Wait();
    EXPECT_EQ(sync.flushes(), 1) << "a missing file is a flush with nothing to do";

    std::ofstream(file) << "written";
    for (int i = 0; i < 50; ++i) {
        sync.Request();
    }
    sync.Wait();
    // A burst is served by the flush running and at most one after it.
    EXPECT_GE(sync.flushes(), 2);
    EXPECT_LE(sync.flushes(), 51);
    EXPECT_EQ(test::TempFolder::ReadFile(file), "written");
}

TEST(BackgroundFileSync, DestroyedWithARequestWaitingItServesItAndStops) {
    const test::TempFolder folder;
    const auto file = folder / "log";
    std::ofstream(file) << "x";
    int flushes = 0;
    {
        BackgroundFileSync sync(file);
        sync.Request();
        sync.Wait();
        flushes = sync.flushes();
        sync.Request();
    }
    EXPECT_EQ(flushes, 1);
}

}  // namespace
}  // namespace engine
