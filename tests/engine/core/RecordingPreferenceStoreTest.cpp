// SPDX-License-Identifier: MIT
#include "engine/core/RecordingPreferenceStore.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RecordingPreferenceStore, RecordsEveryWriteInOrderAndCountsSaves) {
    RecordingPreferenceStore store;
    store.SetString("coins", "5");
    store.SetString("level", "2");
    store.SetString("coins", "5");  // an unchanged value is still a write the game made
    store.DeleteKey("level");
    store.Save();
    store.Save();

    const std::vector<RecordingPreferenceStore::Write> expected{{"coins", "5"}, {"level", "2"}, {"coins", "5"}};
    EXPECT_EQ(store.writes(), expected);
    EXPECT_EQ(store.saveRequests(), 2);
    EXPECT_FALSE(store.HasKey("level"));
}

}  // namespace
}  // namespace engine
