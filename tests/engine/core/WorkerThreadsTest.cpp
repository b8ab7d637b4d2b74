// SPDX-License-Identifier: MIT
#include "engine/core/WorkerThreads.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The desktop keeps its workers on threads of their own, so a slow disk never holds up a frame.
TEST(WorkerThreads, TheDesktopBuildWorksOnThreads) {
    EXPECT_TRUE(kWorkerThreadsAvailable);
    EXPECT_EQ(kDefaultWorkerMode, WorkerMode::Thread);
}

}  // namespace
}  // namespace engine
