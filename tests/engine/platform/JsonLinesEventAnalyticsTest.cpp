// SPDX-License-Identifier: MIT
#include "engine/platform/JsonLinesEventAnalytics.hpp"

#include "engine/core/Json.hpp"
#include "engine/core/LogCapture.hpp"
#include "engine/platform/TempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Reads the events file back as one parsed document per line, in file order. A file that does not
// exist gives an empty list, which lets a test ask before the first send. The newline that ends
// the file adds no empty entry, while a broken line is handed to Json::Parse like the others, so
// the tests also check that each line is JSON by itself.
std::vector<JsonDocument> Lines(const std::filesystem::path& file) {
    std::vector<JsonDocument> lines;
    if (!std::filesystem::exists(file)) {
        return lines;
    }
    std::istringstream text(test::TempFolder::ReadFile(file));
    for (std::string line; std::getline(text, line);) {
        lines.push_back(Json::Parse(line));
    }
    return lines;
}

TEST(JsonLinesEventAnalytics, EventsReachTheFileWhenTheBufferIsSent) {
    const test::TempFolder folder;
    const auto file = folder / JsonLinesEventAnalytics::kFileName;
    JsonLinesEventAnalytics analytics(file);

    analytics.ReportEvent("level_start", {{"level", 1}});
    analytics.ReportEvent("video_ads_watch",
                          {{"ad_type", std::string("rewarded")}, {"connection", false}, {"rate", 0.5}});
    EXPECT_TRUE(Lines(file).empty()) << "nothing is written before the send";
    // Sending has to empty the buffer as well as write it: the first send writes two lines and the
    // second one more, so three are expected below. Events left in the buffer would be written
    // twice and make five.
    analytics.SendEventsBuffer();
    analytics.ReportEvent("level_fail", {{"level", 2}});
    analytics.SendEventsBuffer();

    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    // Comparing the text of the whole document also catches a field that should not be there.
    EXPECT_EQ(Json::ToText(lines[0]), R"({"name":"level_start","params":{"level":1}})");
    EXPECT_EQ(lines[1]["params"]["ad_type"], "rewarded");
    EXPECT_EQ(lines[1]["params"]["connection"], false);
    EXPECT_EQ(lines[1]["params"]["rate"], 0.5);
    EXPECT_EQ(Json::ToText(lines[2]), R"({"name":"level_fail","params":{"level":2}})");

    // A later run appends to what the earlier one wrote.
    JsonLinesEventAnalytics next(file);
    // Three lines from the first object and one from this one make four; truncating the file on
    // opening would leave one.
    next.ReportEvent("level_start", {{"level", 2}});
    next.SendEventsBuffer();
    EXPECT_EQ(Lines(file).size(), 4u);
}

TEST(JsonLinesEventAnalytics, AnUnwritableFolderCostsTheEventsAndOneLogLine) {
    const test::TempFolder folder;
    // The "gone" folder is not made until later in the test, so the file cannot be opened, whoever
    // runs the test.
    const auto missing = folder / "gone" / JsonLinesEventAnalytics::kFileName;
    JsonLinesEventAnalytics analytics(missing);
    const LogCapture log;

    // Three failed sends in a row must add up to one log line, so a lasting failure does not flood
    // the log.
    for (int level = 1; level <= 3; ++level) {
        EXPECT_NO_THROW(analytics.ReportEvent("level_start", {{"level", level}}));
        EXPECT_NO_THROW(analytics.SendEventsBuffer());
    }
    EXPECT_EQ(analytics.bufferedCount(), 0u) << "lost events are not kept piling up";
    EXPECT_EQ(log.Count("Cannot write"), 1u);
    EXPECT_EQ(log.lines().size(), 1u);

    // Once the folder is there again, new events are written (and one new failure would log again).
    std::filesystem::create_directories(missing.parent_path());
    analytics.ReportEvent("level_start", {{"level", 4}});
    analytics.SendEventsBuffer();
    // One line, not four: levels 1 to 3 were dropped when their sends failed and do not come back
    // with level 4.
    ASSERT_EQ(Lines(missing).size(), 1u);
    EXPECT_EQ(Lines(missing)[0]["params"]["level"], 4);
}

TEST(JsonLinesEventAnalytics, AnEventThatCannotBeWrittenAsJsonIsDroppedAlone) {
    const test::TempFolder folder;
    const auto file = folder / JsonLinesEventAnalytics::kFileName;
    JsonLinesEventAnalytics analytics(file);
    const LogCapture log;

    // The byte 0xff never occurs in valid UTF-8, so this name cannot be written as JSON text. The
    // good event after it shares the same send and must still get through.
    analytics.ReportEvent("bad\xff", {});
    analytics.ReportEvent("good", {});
    analytics.SendEventsBuffer();
    ASSERT_EQ(Lines(file).size(), 1u);
    EXPECT_EQ(Lines(file)[0]["name"], "good");
    EXPECT_EQ(log.Count("lost"), 1u);
}

}  // namespace
}  // namespace engine
