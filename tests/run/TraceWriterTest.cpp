#include "run/TraceWriter.hpp"

#include "engine/core/IPreferenceStore.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/LogCapture.hpp"
#include "engine/platform/TempFolder.hpp"
#include "support/MainScene.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace Pellworth {
namespace {

using engine::test::TempFolder;

// Saved data that cannot be read at all, so building the game stops half way.
class UnreadableStore final : public engine::IPreferenceStore {
public:
    std::string GetString(std::string_view) const override { throw std::runtime_error("the disk went away"); }
    void SetString(std::string_view, std::string_view) override { throw std::runtime_error("the disk went away"); }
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

}  // namespace
}  // namespace Pellworth
