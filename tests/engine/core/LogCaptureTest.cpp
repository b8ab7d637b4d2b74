// SPDX-License-Identifier: MIT
#include "engine/core/LogCapture.hpp"

#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

// Checks the capture that other tests use to read what was logged. A LogCapture listens from its
// construction until its end, and Log's static functions feed each live capture. The lines are
// then read through lines(), Count and Contains, and Clear empties the list without ending the
// listening.
TEST(LogCapture, KeepsLinesInOrderWithTheirLevels) {
    const LogCapture capture;
    Log::Debug("a");
    Log::Error("b");
    Log::Debug("c");
    const std::vector<LogLine> expected{{LogLevel::Debug, "a"}, {LogLevel::Error, "b"}, {LogLevel::Debug, "c"}};
    EXPECT_EQ(capture.lines(), expected);
}

TEST(LogCapture, CountsLinesContainingTheText) {
    LogCapture capture;
    Log::Debug("coin picked up");
    Log::Debug("coin coin");
    Log::Debug("gate passed");
    Log::Debug("COIN");

    struct Case {
        std::string_view substring;
        std::size_t count;
    };
    const Case cases[] = {
        {"coin", 2},  // a line counts once however often it holds the text; case matters
        {"gate passed", 1},
        {"passed ", 0},
        {"", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.substring);
        EXPECT_EQ(capture.Count(c.substring), c.count);
        // Contains has to agree with Count on each row, including the rows that find nothing.
        EXPECT_EQ(capture.Contains(c.substring), c.count > 0);
    }

    capture.Clear();
    EXPECT_TRUE(capture.lines().empty());
    Log::Debug("coin again");
    EXPECT_EQ(capture.Count("coin"), 1u);
}

TEST(LogCapture, StopsListeningWhenItEnds) {
    const LogCapture outer;
    auto inner = std::make_unique<LogCapture>();
    Log::Debug("seen by both");
    inner.reset();
    // Would write into freed memory if the capture were still registered.
    Log::Debug("seen by outer");
    EXPECT_EQ(outer.lines().size(), 2u);
}

}  // namespace
}  // namespace engine
