// SPDX-License-Identifier: MIT
#include "engine/core/SerialWorker.hpp"

#include "engine/core/WorkerModes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;

class SerialWorkerModes : public ::testing::TestWithParam<WorkerMode> {};

TEST_P(SerialWorkerModes, RunsEveryJobInOrderAndTellsEachDryQueueOnce) {
    std::vector<std::string> seen;  // touched by the worker only until Wait returns
    SerialWorker worker(GetParam(), [&seen] { seen.emplace_back("idle"); });
    worker.Post([&seen] { seen.emplace_back("a"); });
    worker.Wait();
    ASSERT_THAT(seen, ElementsAre("a", "idle"));
    seen.clear();
    for (const char* name : {"b", "c", "d"}) {
        worker.Post([&seen, name] { seen.emplace_back(name); });
    }
    worker.Wait();
    // The jobs keep their order; the idle call comes after the last of them, once or once a job.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.back(), "idle");
    std::erase(seen, "idle");
    EXPECT_THAT(seen, ElementsAre("b", "c", "d"));
}

TEST_P(SerialWorkerModes, ItsEndRunsWhatIsStillQueuedAndAJobMayPostAnother) {
    std::vector<int> seen;
    {
        SerialWorker worker(GetParam());
        worker.Post([&] {
            seen.push_back(1);
            worker.Post([&seen] { seen.push_back(2); });
        });
        for (int i = 3; i <= 50; ++i) {
            worker.Post([&seen, i] { seen.push_back(i); });
        }
    }
    ASSERT_EQ(seen.size(), 50u);
    EXPECT_EQ(seen.front(), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, SerialWorkerModes, test::kEveryWorkerMode, test::WorkerModeName);

}  // namespace
}  // namespace engine
