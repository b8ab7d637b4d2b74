// SPDX-License-Identifier: MIT
#include "engine/platform/JsonLinesProgressionAnalytics.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/platform/TempFolder.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Progression events have no separate send step: each is in the file as one JSON line when
// NewProgressionEvent returns, so the test reads the file straight after the call. When the file
// cannot be written, the event is given up without an exception and the log tells of it once.
TEST(JsonLinesProgressionAnalytics, WritesEachEventAtOnce) {
    const test::TempFolder folder;
    const auto file = folder / JsonLinesProgressionAnalytics::kFileName;
    JsonLinesProgressionAnalytics progression(file);
    progression.Initialize();

    progression.NewProgressionEvent(ProgressionStatus::Start, "1");
    EXPECT_EQ(test::TempFolder::ReadFile(file), "{\"status\":\"start\",\"name\":\"1\"}\n");
    progression.NewProgressionEvent(ProgressionStatus::Complete, "1");
    progression.NewProgressionEvent(ProgressionStatus::Fail, "2");
    // Comparing the whole file shows that later events are appended in order and leave the first
    // line as it was.
    EXPECT_EQ(test::TempFolder::ReadFile(file),
              "{\"status\":\"start\",\"name\":\"1\"}\n"
              "{\"status\":\"complete\",\"name\":\"1\"}\n"
              "{\"status\":\"fail\",\"name\":\"2\"}\n");
}

TEST(JsonLinesProgressionAnalytics, AnUnwritableFolderNeverStopsTheGame) {
    const test::TempFolder folder;
    JsonLinesProgressionAnalytics progression(folder / "gone" / JsonLinesProgressionAnalytics::kFileName);
    const LogCapture log;
    EXPECT_NO_THROW(progression.NewProgressionEvent(ProgressionStatus::Start, "1"));
    EXPECT_NO_THROW(progression.NewProgressionEvent(ProgressionStatus::Fail, "1"));
    // Two events fail but one line is logged. The count covers whatever was logged since the
    // capture began, so an extra message of another kind would fail here too.
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace engine
