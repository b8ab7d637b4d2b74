// SPDX-License-Identifier: MIT
#include "run/TraceWriter.hpp"

#include "engine/core/IPreferenceStore.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/LogCapture.hpp"
#include "engine/platform/TempFolder.hpp"
#include "support/MainScene.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Pellworth {
namespace {

using engine::test::TempFolder;

// Saved data that cannot be read at all, so building the game stops half way.
class UnreadableStore final : public engine::IPreferenceStore {
public:
    std::string GetString(std::string_view) const override { throw std::runtime_error("the disk went away"); }
    void SetString(std::string_view, std::string_view) override { throw std::runtime_error("the disk went away"); }
    void SetStrings(std::span<const Entry>) override { throw std::runtime_error("the disk went away"); }
    bool HasKey(std::string_view) const override { return false; }
    void DeleteKey(std::string_view) override {}
    void Save() override {}
};

std::vector<engine::JsonDocument> ReadTrace(const std::filesystem::path& file) {
    std::istringstream lines(TempFolder::ReadFile(file));
    std::vector<engine::JsonDocument> events;
    for (std::string line; std::getline(lines, line);) {
        events.push_back(engine::Json::Parse(line));
    }
    return events;
}

// Under the address sanitizer, a watch that outlived the half-built root reads freed memory in the
// frames after the failed start.
TEST(TraceWriter, AGameThatFailsHalfBuiltIsNoLongerWatched) {
    const TempFolder folder;
    const engine::LogCapture log;
    test::MainScene game;
    game.services().preferences = std::make_shared<UnreadableStore>();
    const auto trace = TraceWriter::Open(folder / "trace.jsonl");

    game.Boot(trace);
    game.scene().Tick();
    game.scene().Tick();

    EXPECT_EQ(game.enterPoint().root(), nullptr);
    ASSERT_TRUE(game.enterPoint().startFailure());
    EXPECT_EQ(*game.enterPoint().startFailure(), "the disk went away");
    trace->End(GameState::NONE, 0, 0, 0);
    const auto events = ReadTrace(folder / "trace.jsonl");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "end");
}

// The trace watches the game; text the game carries that is not UTF-8 must not break it.
TEST(TraceWriter, TextThatIsNotUtf8IsWrittenReplaced) {
    const TempFolder folder;
    const auto trace = TraceWriter::Open(folder / "trace.jsonl");
    trace->Saved("{\"level\":1,\"x\":\"\xff\xfe\"}");
    EXPECT_FALSE(trace->failure());
    const auto events = ReadTrace(folder / "trace.jsonl");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["text"], "{\"level\":1,\"x\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}");
}

// A trace can go anywhere lines can (a browser prints them to its console): each event is one
// line, and the first line its reader refused stops the trace with that reason.
TEST(TraceWriter, LinesGoToTheirSinkUntilItRefusesOne) {
    std::vector<std::string> lines;
    const auto trace = std::make_shared<TraceWriter>([&lines](std::string_view line) -> std::optional<std::string> {
        if (lines.size() == 2) {
            return "the console went away";
        }
        lines.emplace_back(line);
        return std::nullopt;
    });
    trace->Saved("{\"level\":1}");
    trace->Haptic(engine::HapticKind::LightImpact);
    trace->End(GameState::FINISH, 0, 3, 30);
    trace->End(GameState::FINISH, 0, 3, 30);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(engine::Json::Parse(lines[0])["event"], "saved");
    EXPECT_EQ(engine::Json::Parse(lines[1])["event"], "haptic");
    EXPECT_EQ(lines[1].find('\n'), std::string::npos);
    EXPECT_EQ(trace->failure(), std::optional<std::string>("the console went away"));
}

// A file that cannot be made is refused at once, with its name.
TEST(TraceWriter, AFileThatCannotBeMadeIsRefused) {
    const TempFolder folder;
    try {
        TraceWriter::Open(folder / "no-such-folder" / "trace.jsonl");
        FAIL() << "opened a trace in a folder that does not exist";
    } catch (const TraceError& error) {
        EXPECT_NE(std::string(error.what()).find("no-such-folder"), std::string::npos);
    }
}

}  // namespace
}  // namespace Pellworth
