// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Json.hpp"
#include "engine/platform/TempFolder.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Pellworth::test {

// The real game binary run headless from a script, with its own data folder, and the trace it
// wrote. Integration tests read the outcome from the trace, as any outside check would.
class HeadlessGame final {
public:
    struct Result {
        int exitCode = -1;
        std::string errors;                       // what the game printed on stderr
        std::vector<engine::JsonDocument> trace;  // one event per line

        // The events of one kind, in order.
        std::vector<engine::JsonDocument> Events(std::string_view name) const;
        // The `ui` events of one widget (shown, hidden, its text), in order.
        std::vector<engine::JsonDocument> WidgetChanges(std::string_view widget) const;
        const engine::JsonDocument& End() const;
    };

    HeadlessGame();

    const std::filesystem::path& dataFolder() const { return _data.path(); }
    // Saved progress text as the next run will find it.
    void SaveProgress(std::string_view text) const;
    std::string SavedProgress() const;
    // Where Run writes the trace, for watching a run while it goes.
    std::filesystem::path tracePath() const { return _work / "trace.jsonl"; }

    // The language the game speaks in the next runs ("de"); English by default.
    void Speak(std::string language) { _language = std::move(language); }

    Result Run(std::string_view scriptJson, const std::filesystem::path& content = CONVOY_SOURCE_CONTENT_DIR) const;

private:
    engine::test::TempFolder _work;
    engine::test::TempFolder _data;
    std::string _language = "en";
};

}  // namespace Pellworth::test
