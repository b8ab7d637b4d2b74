/*
 * Records a run as JSON events, one after another, in a file that starts empty. Log lines arrive
 * through a listener held for the writer's whole life, and changes of the shared values arrive
 * through subscriptions made in OnSharedValuesCreated. The remaining events come from direct
 * calls. Each path builds its document with Event, adds its own fields and passes it to Write, the
 * one place that touches the stream.
 */
#include "app/TraceWriter.hpp"

#include "app/RootEntity.hpp"
#include "engine/platform/LogLevel.hpp"
#include "engine/time/Time.hpp"

namespace Pellworth {

namespace {

std::string_view LevelName(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Debug:
            return "debug";
        case engine::LogLevel::Info:
            return "info";
        case engine::LogLevel::Warning:
            return "warning";
        case engine::LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so such a level
    // is reported as "info".
    return "info";
}

engine::JsonDocument Event(std::string_view name) {
    engine::JsonDocument event = engine::JsonDocument::object();
    // Log lines can arrive while no Time is current, and those are stamped with frame 0.
    event["frame"] = engine::Time::HasCurrent() ? engine::Time::frameCount() : 0;
    event["event"] = name;
    return event;
}

}  // namespace

std::shared_ptr<TraceWriter> TraceWriter::Open(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw TraceError("cannot write the trace file " + file.string());
    }
    return std::make_shared<TraceWriter>(std::move(out));
}

TraceWriter::TraceWriter(std::ofstream out) : _out(std::move(out)) {
    // The callback captures this, so the destructor has to remove it before the writer is gone.
    // The stream is already in place here, ready for the first log line.
    _logListener = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
        engine::JsonDocument event = Event("log");
        event["level"] = LevelName(level);
        event["text"] = text;
        Write(std::move(event));
    });
}

TraceWriter::~TraceWriter() { engine::Log::RemoveListener(_logListener); }

void TraceWriter::OnSharedValuesCreated(RootEntity& root) {
    _root = &root;
    // Changes only: the value each property holds when we subscribe is not an event.
    _subscriptions.push_back(root.gameStateProperty()->AsObservable().Skip(1).Subscribe([this](const GameState& state) {
        engine::JsonDocument event = Event("state");
        event["value"] = GameStateName(state);
        Write(std::move(event));
    }));
    _subscriptions.push_back(root.carsCountProperty()->AsObservable().Skip(1).Subscribe([this](const int& count) {
        engine::JsonDocument event = Event("cars_count");
        event["value"] = count;
        Write(std::move(event));
    }));
    _subscriptions.push_back(root.coins()->AsObservable().Skip(1).Subscribe([this](const int& coins) {
        engine::JsonDocument event = Event("coins");
        event["value"] = coins;
        Write(std::move(event));
    }));
}

void TraceWriter::OnLevelLoaded(int levelIndex, const LevelContainer& level) {
    // Without a root or its content the count is 0, which also skips the modulo below and leaves
    // the position equal to the raw index.
    const int count = _root && _root->content() ? _root->content()->GetLevelCount() : 0;
    int position = levelIndex;
    if (count > 0 && (levelIndex < 0 || levelIndex >= count)) {
        // C++ keeps the sign of the dividend in %, so the count is added before the second %. With
        // 5 levels, index 7 gives 2, and index -1 gives -1, then 4, then 4.
        position = ((levelIndex % count) + count) % count;
    }
    engine::JsonDocument event = Event("level_loaded");
    event["index"] = levelIndex;
    event["position"] = position;
    event["levels"] = count;
    event["file"] = level.file;
    Write(std::move(event));
}

void TraceWriter::Saved(std::string_view text) {
    engine::JsonDocument event = Event("saved");
    event["text"] = text;
    Write(std::move(event));
}

void TraceWriter::Haptic(engine::HapticKind kind) {
    engine::JsonDocument event = Event("haptic");
    event["kind"] = engine::HapticKindName(kind);
    Write(std::move(event));
}

void TraceWriter::End(GameState state, int levelIndex, int carsCount, int coins) {
    engine::JsonDocument event = Event("end");
    event["state"] = GameStateName(state);
    event["levelIndex"] = levelIndex;
    event["carsCount"] = carsCount;
    event["coins"] = coins;
    Write(std::move(event));
}

void TraceWriter::Write(engine::JsonDocument event) {
    _out << engine::Json::ToText(event) << '\n';
    _out.flush();  // a run that crashes still leaves every line before the crash
}

}  // namespace Pellworth
