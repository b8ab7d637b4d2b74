// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/WorkerThreads.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine::test {

// For suites that run a worker's tests once on its thread and once inline:
// INSTANTIATE_TEST_SUITE_P(Modes, Suite, kEveryWorkerMode, WorkerModeName).
inline const auto kEveryWorkerMode = ::testing::Values(WorkerMode::Thread, WorkerMode::Inline);

inline std::string WorkerModeName(const ::testing::TestParamInfo<WorkerMode>& info) {
    return info.param == WorkerMode::Thread ? "Thread" : "Inline";
}

}  // namespace engine::test
