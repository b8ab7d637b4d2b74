// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/AnalyticsParameters.hpp"
#include "engine/core/HapticKind.hpp"
#include "engine/core/IProgressionAnalytics.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/ui/Text.hpp"
#include "model/GameState.hpp"
#include "model/IRootObserver.hpp"
#include "model/LevelContainer.hpp"
#include "model/LevelOutcome.hpp"
#include "run/LayoutSnapshot.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Pellworth {

class LevelEntity;

class TraceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes what happens in a run as JSON Lines, one event per line, each with the frame it happened
// in. Outside checks read these lines, so their events and fields stay stable.
class TraceWriter final : public IRootObserver {
public:
    // Takes one line, without its line break; returns what kept it from its reader, if anything.
    using LineSink = std::function<std::optional<std::string>(std::string_view line)>;

    // Into a file, each line flushed as it is written.
    static std::shared_ptr<TraceWriter> Open(const std::filesystem::path& file);

    explicit TraceWriter(LineSink sink);
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;
    ~TraceWriter() override;

    void OnSharedValuesCreated(RootEntity& root) override;
    void OnLevelLoaded(int levelIndex, const LevelContainer& level) override;
    void OnRootGone() override;

    void Saved(std::string_view text);
    // An event handed to the event-analytics service, and one to the progression service.
    void Analytics(std::string_view name, const engine::AnalyticsParameters& parameters);
    void Progression(engine::ProgressionStatus status, std::string_view name);
    void Haptic(engine::HapticKind kind);
    // The last line of every run, with the count trail of the level being played, if any.
    void End(GameState state, int levelIndex, int carsCount, int coins);
    // The count trail as the trace writes it: the start count, then each gate's label and the
    // count after it, `[3, "X2", 6]`.
    static engine::JsonDocument TrailJson(const LevelOutcome& outcome);
    // How the level went, once it is decided: `{"won", "trail", "wanted"}`, and `"hit"` for a crash
    // into an obstacle.
    static engine::JsonDocument OutcomeEvent(bool won, const LevelOutcome& outcome);
    // What kept a line from reaching the file, if anything did; the run reports it at its end.
    const std::optional<std::string>& failure() const noexcept { return _failure; }

private:
    void Write(engine::JsonDocument event);
    void WatchText(const engine::Text* text, std::string_view widget, std::vector<engine::Subscription>& into);
    void WidgetText(std::string_view widget, std::string_view text);
    void WidgetVisible(std::string_view widget, bool visible);
    // Each time a gate of the level just loaded changes the count: which gate, and the count after.
    void WatchGates(const LevelEntity& level, std::vector<std::shared_ptr<const CountChangerObj>> gates);
    // The convoy's list changes without telling anyone, so it is looked at once a frame.
    void WatchConvoy();
    // The outcome of the level being played, while there is one.
    const LevelOutcome* CurrentOutcome() const;
    // At the end of a frame, once everything has moved: the screen's layout when the game's state
    // has changed, and every tenth frame at most while the camera moves.
    void WatchLayout();
    // The screen over the level on top (the map, the garage, the settings): a `screen` event when
    // another one comes or the last one goes, and a new layout when it or what it shows changes.
    void WatchScreens();

    LineSink _sink;
    RootEntity* _root = nullptr;
    std::vector<engine::Subscription> _subscriptions;
    std::vector<engine::Subscription> _carCounterSubscriptions;  // the current level's label only
    engine::Subscription _gateSubscription;                      // the current level's gates
    // The gates of a level just loaded, watched from the first frame its presenter can be reached.
    std::optional<std::vector<std::shared_ptr<const CountChangerObj>>> _gatesToWatch;
    engine::Subscription _logListener;
    std::optional<std::size_t> _convoyCars;
    LayoutSnapshot _layout;
    bool _layoutDue = false;
    bool _layoutWatched = false;
    std::string _screenShown;
    std::uint64_t _screenRevision = 0;
    std::optional<engine::Matrix4> _lastView;
    std::int64_t _lastLayoutFrame = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // the frame step outlives us
    std::optional<std::string> _failure;
};

}  // namespace Pellworth
