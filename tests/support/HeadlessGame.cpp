// SPDX-License-Identifier: MIT
#include "support/HeadlessGame.hpp"

#include "engine/platform/PreferenceStore.hpp"
#include "support/GameProcess.hpp"

#include <sstream>
#include <stdexcept>

namespace Pellworth::test {

// Plays a JSON script through the game binary in a process of its own and reads back the trace,
// one JSON document per line, which the result's queries then filter. The script and trace are in
// one temporary folder and the player's data in another, both kept as long as the object. Each run
// replaces the script and the trace, while saved progress carries over to the next run.
std::vector<engine::JsonDocument> HeadlessGame::Result::Events(std::string_view name) const {
    std::vector<engine::JsonDocument> events;
    for (const auto& event : trace) {
        if (event.value("event", "") == name) {
            events.push_back(event);
        }
    }
    return events;
}

std::vector<engine::JsonDocument> HeadlessGame::Result::WidgetChanges(std::string_view widget) const {
    std::vector<engine::JsonDocument> changes;
    for (const auto& event : trace) {
        if (event.value("event", "") == "ui" && event.value("widget", "") == widget) {
            changes.push_back(event);
        }
    }
    return changes;
}

const engine::JsonDocument& HeadlessGame::Result::End() const {
    // Emptiness is tested first because back() on an empty vector is undefined. A run that broke
    // off midway throws here, so its last event is not taken for the end.
    if (trace.empty() || trace.back().value("event", "") != "end") {
        throw std::runtime_error("the trace does not end with an end event");
    }
    return trace.back();
}

HeadlessGame::HeadlessGame() = default;

void HeadlessGame::SaveProgress(std::string_view text) const {
    // The store is held only for this statement, so no handle is kept here while the game runs on
    // the same file.
    engine::PreferenceStore::Open(_data / "prefs.sqlite3")->SetString("saved", text);
}

std::string HeadlessGame::SavedProgress() const {
    return engine::PreferenceStore::Open(_data / "prefs.sqlite3")->GetString("saved");
}

HeadlessGame::Result HeadlessGame::Run(std::string_view scriptJson, const std::filesystem::path& content) const {
    const std::filesystem::path script = _work / "script.json";
    const std::filesystem::path trace = _work / "trace.jsonl";
    engine::test::TempFolder::WriteFile(script, scriptJson);
    // Otherwise a run that fails before it writes a trace would be judged by the events of the run
    // before. A missing file is no error here.
    std::filesystem::remove(trace);

    const GameProcess::Result run =
        GameProcess().Set("CONVOY_LANG", _language).Run({"--headless", "--script", script.string(), "--trace", trace.string(), "--data-dir",
                           _data.path().string(), "--content", content.string()});
    Result result;
    result.exitCode = run.exitCode;
    result.errors = run.err;
    // A run that left no trace gives an empty list, and the exit code and stderr still tell what
    // happened.
    if (std::filesystem::exists(trace)) {
        std::istringstream lines(engine::test::TempFolder::ReadFile(trace));
        for (std::string line; std::getline(lines, line);) {
            result.trace.push_back(engine::Json::Parse(line));
        }
    }
    return result;
}

}  // namespace Pellworth::test
