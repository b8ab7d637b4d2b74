// SPDX-License-Identifier: MIT
#include "run/TraceWriter.hpp"

#include "app/RootEntity.hpp"
#include "engine/core/LogLevel.hpp"
#include "engine/rx/EveryUpdate.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "game/GameEntity.hpp"
#include "game/GameLogicEntity.hpp"
#include "game/LevelEntity.hpp"
#include "model/ChangeType.hpp"
#include "ui/CarCounterUIView.hpp"
#include "ui/CoinsCounterView.hpp"
#include "ui/GameInfoView.hpp"
#include "ui/MenuScreen.hpp"
#include "ui/TutorView.hpp"

#include <algorithm>
#include <fstream>
#include <utility>

namespace Pellworth {

namespace {

// Turns what happens in a running game into a trace of one JSON object per line. Each event starts
// in Event, which stamps the frame and the name, and leaves through Write, which hands the line to
// the sink until the sink first fails. OnSharedValuesCreated subscribes to the root's values and
// widgets, OnLevelLoaded moves the per-level watches to the new level, and OnRootGone drops them
// all. Convoy, screens and layout are polled instead, once per update or render; other handlers
// set _layoutDue to ask the next render step for a fresh layout.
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
    return "info";
}

std::string_view ChangeTypeName(ChangeType type) {
    // Searches the shared name table from value to name; a type the table lacks comes out as
    // "plus".
    for (const auto& [name, named] : kChangeTypeNames) {
        if (named == type) {
            return name;
        }
    }
    return "plus";
}

engine::JsonDocument Event(std::string_view name) {
    engine::JsonDocument event = engine::JsonDocument::object();
    // Events can be written before the clock exists, a log line for one, and those carry frame 0.
    event["frame"] = engine::Time::HasCurrent() ? engine::Time::frameCount() : 0;
    event["event"] = name;
    return event;
}

}  // namespace

std::shared_ptr<TraceWriter> TraceWriter::Open(const std::filesystem::path& file) {
    // An earlier trace at the same path is emptied. The stream is shared so that the sink below
    // owns it and keeps the file open for as long as the sink lives.
    auto out = std::make_shared<std::ofstream>(file, std::ios::binary | std::ios::trunc);
    if (!*out) {
        throw TraceError("cannot write the trace file " + file.string());
    }
    // The sink's contract: nullopt when the line was written, otherwise the message that Write
    // keeps as the failure.
    return std::make_shared<TraceWriter>([out, file](std::string_view line) -> std::optional<std::string> {
        *out << line << '\n';
        out->flush();  // a run that crashes still leaves every line before the crash
        // Tested after the flush, since a full disk may show only when the buffered bytes are
        // really written.
        if (!*out) {
            return "cannot write the trace file " + file.string() + " (the disk may be full)";
        }
        return std::nullopt;
    });
}

TraceWriter::TraceWriter(LineSink sink) : _sink(std::move(sink)) {
    // Held apart from _subscriptions, so log lines are traced before a root exists and after it
    // has gone.
    _logListener = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
        engine::JsonDocument event = Event("log");
        event["level"] = LevelName(level);
        event["text"] = text;
        Write(std::move(event));
    });
}

TraceWriter::~TraceWriter() = default;

void TraceWriter::OnSharedValuesCreated(RootEntity& root) {
    _root = &root;
    _subscriptions.push_back(engine::EveryUpdate().Subscribe([this](const std::int64_t&) { WatchConvoy(); }));
    // Changes only: the value each property holds when we subscribe is not an event.
    _subscriptions.push_back(root.gameStateProperty()->AsObservable().Skip(1).Subscribe([this](const GameState& state) {
        engine::JsonDocument event = Event("state");
        event["value"] = GameStateName(state);
        Write(std::move(event));
        // A new state may change what is on the screen, so the next render step describes it again
        // even if the camera stays still.
        _layoutDue = true;
        // The outcome follows its own state event, so a reader meets FINISH or GAMEOVER first and
        // the reason for it next.
        if (state == GameState::FINISH || state == GameState::GAMEOVER) {
            if (const LevelOutcome* outcome = CurrentOutcome()) {
                Write(OutcomeEvent(state == GameState::FINISH, *outcome));
            }
        }
    }));
    // The frame step is added once, however many roots come and go, or each new root would add
    // another layout check per frame. It is not among _subscriptions, so it holds a weak pointer
    // to _alive and does nothing once this writer is gone.
    if (!_layoutWatched && engine::Scene::HasCurrent()) {
        _layoutWatched = true;
        engine::Scene::Current().AddFrameStep(engine::FramePhase::Render, [this, alive = std::weak_ptr<bool>(_alive)] {
            if (alive.lock()) {
                WatchLayout();
            }
        });
    }
    // After the state and the outcome of the same win: the keeper of the stars is built after us.
    _subscriptions.push_back(root.starsWon()->SubscribeWithSkip([this](const LevelStarsPm::Win& win) {
        engine::JsonDocument event = Event("stars");
        // Levels are counted from 1 in this event: levelIndex 0 is written as level 1, unlike the
        // index in level_loaded.
        event["level"] = engine::SaturatingAdd(win.levelIndex, 1);
        event["stars"] = win.stars;
        event["best"] = win.best;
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
    _subscriptions.push_back(
        root.purchased()->SubscribeWithSkip([this](const int& item, const int& price, const int& coins) {
            engine::JsonDocument event = Event("purchase");
            event["item"] = item;
            event["price"] = price;
            event["coins"] = coins;
            Write(std::move(event));
            // The card the purchase swapped to the car's own, as the player now sees it.
            _layoutDue = true;
        }));
    // The main scene's widgets exist before the game binds them, so every change is seen.
    const RootEntity::ctx& start = root.startUpReferences();
    // Each view is optional; a scene without one just yields no events for its widgets.
    if (const GameInfoView* hud = start.gameInfoView.get()) {
        WatchText(hud->tapToPlayWidget().get(), "tapToPlay", _subscriptions);
        WatchText(hud->levelnumTextWidget().get(), "levelnumText", _subscriptions);
        WatchText(hud->lessonWidget().get(), "lesson", _subscriptions);
        _subscriptions.push_back(hud->visibilityChanged().Subscribe(
            [this](const WidgetVisibility& change) { WidgetVisible(change.widget, change.visible); }));
    }
    if (const CoinsCounterView* coins = start.coinsCounterView.get()) {
        WatchText(coins->text().get(), "coinsCounter", _subscriptions);
    }
    if (const TutorView* tutor = start.tutor.get()) {
        _subscriptions.push_back(
            tutor->visibilityChanged().Subscribe([this](const bool& visible) { WidgetVisible("tutor", visible); }));
        if (const RouteHintView* hint = tutor->routeHint().get()) {
            _subscriptions.push_back(hint->playingChanged().Subscribe([this](const bool& playing) {
                engine::JsonDocument event = Event("ghost");
                event["visible"] = playing;
                // The level index is read when the hint starts or stops, not when the subscription
                // is made, so it names the level current at that moment.
                if (_root) {
                    event["levelIndex"] = _root->levelIndex()->Value();
                }
                Write(std::move(event));
            }));
            _subscriptions.push_back(hint->visibilityChanged().Subscribe(
                [this](const WidgetVisibility& change) { WidgetVisible(change.widget, change.visible); }));
        }
    }
}

void TraceWriter::OnRootGone() {
    // The subscriptions go before _root is cleared, so none of their callbacks outlives the root
    // they read. The render step stays registered and relies on _root being null to do nothing.
    _subscriptions.clear();
    _carCounterSubscriptions.clear();
    _gateSubscription.reset();
    _gatesToWatch.reset();
    _root = nullptr;
}

void TraceWriter::OnLevelLoaded(int levelIndex, const LevelContainer& level) {
    const int count = _root && _root->content() ? _root->content()->GetLevelCount() : 0;
    int position = levelIndex;
    // Indices past either end wrap round into the content's levels. With 5 levels, index 7 gives
    // 2; index -1 gives -1 % 5 = -1, then -1 + 5 = 4. With no content the count is 0 and the index
    // is passed on as it is, which also avoids dividing by zero.
    if (count > 0 && (levelIndex < 0 || levelIndex >= count)) {
        position = ((levelIndex % count) + count) % count;
    }
    engine::JsonDocument event = Event("level_loaded");
    event["index"] = levelIndex;
    event["position"] = position;
    event["levels"] = count;
    event["file"] = level.file;
    Write(std::move(event));

    _layoutDue = true;
    _gateSubscription.reset();
    // Only kept here: subscribing needs the level entity, which WatchConvoy looks up on each
    // update until it finds one.
    _gatesToWatch = level.countChangers;

    // Each level brings its own car counter; its text so far is the first change seen of it.
    _carCounterSubscriptions.clear();
    if (engine::Scene::HasCurrent()) {
        for (engine::GameObject* object : engine::Scene::Current().rootObjects()) {
            // The search ends at the first root object that holds a counter, even if that counter
            // has no text.
            if (const auto* counter = object->GetComponentInChildren<CarCounterUIView>(true)) {
                if (const engine::Text* text = counter->text().get()) {
                    WidgetText("carCounter", text->text());
                    WatchText(text, "carCounter", _carCounterSubscriptions);
                }
                break;
            }
        }
    }
}

const LevelOutcome* TraceWriter::CurrentOutcome() const {
    const GameEntity* game = _root ? _root->gameEntity().get() : nullptr;
    const GameLogicEntity* world = game ? game->gameLogic().get() : nullptr;
    const LevelEntity* level = world ? world->levelEntity().get() : nullptr;
    // Each link from root to level may be absent between levels, and a disposed level counts as
    // none. The pointer returned reaches into the level's own model, so use it at once and do not
    // keep it.
    if (!level || level->isDisposed()) {
        return nullptr;
    }
    return &level->pm().outcome();
}

engine::JsonDocument TraceWriter::TrailJson(const LevelOutcome& outcome) {
    engine::JsonDocument trail = engine::JsonDocument::array();
    for (const LevelOutcome::TrailStep& step : outcome.trail) {
        // A step through a gate adds two entries, the gate's label and then the count after it; a
        // step without one adds only its count. Counts 3 and 8 with a gate between them give 3,
        // label, 8.
        if (step.gate) {
            trail.push_back(LevelOutcome::GateLabel(*step.gate, step.value));
        }
        trail.push_back(step.count);
    }
    return trail;
}

engine::JsonDocument TraceWriter::OutcomeEvent(bool won, const LevelOutcome& outcome) {
    engine::JsonDocument event = Event("outcome");
    event["won"] = won;
    event["trail"] = TrailJson(outcome);
    event["wanted"] = outcome.carsWanted;
    // A win never names an obstacle, even if the outcome recorded one; a loss without a hit leaves
    // the key out.
    if (!won && outcome.hit) {
        for (const auto& [name, type] : kObstacleTypeNames) {
            if (type == *outcome.hit) {
                event["hit"] = name;
            }
        }
    }
    return event;
}

void TraceWriter::WatchGates(const LevelEntity& level, std::vector<std::shared_ptr<const CountChangerObj>> gates) {
    // The level holds the container's own records, so a gate is known by its record.
    _gateSubscription = level.pm().gateCounted()->SubscribeWithSkip(
        [this, gates = std::move(gates)](const std::shared_ptr<const CountChangerObj>& gate) {
            // Compares pointers, not contents, so two gates with the same type and value keep
            // separate indices. A gate outside the loaded list is written with index -1.
            const auto found = std::find(gates.begin(), gates.end(), gate);
            engine::JsonDocument event = Event("gate");
            event["index"] = found == gates.end() ? -1 : static_cast<int>(found - gates.begin());
            event["type"] = ChangeTypeName(gate->type);
            event["value"] = gate->value;
            if (_root) {
                event["count"] = _root->carsCountProperty()->Value();
            }
            Write(std::move(event));
        });
}

void TraceWriter::WatchConvoy() {
    const GameEntity* game = _root ? _root->gameEntity().get() : nullptr;
    const GameLogicEntity* world = game ? game->gameLogic().get() : nullptr;
    const LevelEntity* level = world ? world->levelEntity().get() : nullptr;
    if (!level || level->isDisposed()) {
        return;
    }
    // The exchange empties _gatesToWatch, so each loaded level is subscribed to once, on the first
    // update that finds a live level.
    if (_gatesToWatch) {
        WatchGates(*level, *std::exchange(_gatesToWatch, std::nullopt));
    }
    const std::size_t cars = level->pm().convoy().size();
    // Polled every update but written only when the number differs from the last one written.
    if (_convoyCars != cars) {
        _convoyCars = cars;
        engine::JsonDocument event = Event("convoy");
        event["cars"] = cars;
        Write(std::move(event));
    }
}

void TraceWriter::WatchLayout() {
    if (!_root || !engine::Scene::HasCurrent()) {
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        return;
    }
    // A view that has changed by less than this has not moved.
    constexpr float kStill = 1e-4f;
    constexpr std::int64_t kFramesBetweenMoves = 10;
    const engine::Matrix4 view = camera->worldToCameraMatrix();
    // Measured against the view last reported, so that where a move ends is reported too.
    bool moved = false;
    // With no view reported yet nothing counts as moved, so the first layout has to come from
    // _layoutDue.
    if (_lastView) {
        for (int column = 0; column < 4 && !moved; ++column) {
            const engine::Vector4 change = view[column] - (*_lastView)[column];
            // Squared lengths are compared, which spares a square root; the loop stops at the
            // first column that moved.
            moved = glm::dot(change, change) > kStill * kStill;
        }
    }
    // Must come before the test below: it may set _layoutDue, and a new screen then gets its
    // layout in the same frame.
    WatchScreens();
    const std::int64_t frame = engine::Time::HasCurrent() ? engine::Time::frameCount() : 0;
    // A due layout is written at once, while a moving camera waits for the gap. After a layout at
    // frame 100, a steady move reports at 110 and 120. If it stops at 113, the view still differs
    // from the one reported at 110, so frame 120 reports where it ended.
    if (!_layoutDue && !(moved && frame - _lastLayoutFrame >= kFramesBetweenMoves)) {
        return;
    }
    _lastView = view;
    _layoutDue = false;
    _lastLayoutFrame = frame;
    engine::JsonDocument event = Event("layout");
    _layout.Describe(engine::Scene::Current(), event);
    Write(std::move(event));
}

void TraceWriter::WatchScreens() {
    const MenuScreen* top = MenuScreen::Topmost(engine::Scene::Current());
    // No screen at all reads as an empty name, so closing the last one is written as a screen
    // event too.
    const std::string name = top ? top->screenName() : std::string();
    const std::uint64_t revision = top ? top->revision() : 0;
    if (name != _screenShown) {
        engine::JsonDocument event = Event("screen");
        event["name"] = name;
        Write(std::move(event));
        _screenShown = name;
        _layoutDue = true;
    } else if (revision != _screenRevision) {
        // The same screen with a new revision has changed its content: that calls for a new layout
        // but not for another screen event.
        _layoutDue = true;
    }
    _screenRevision = revision;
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

void TraceWriter::Analytics(std::string_view name, const engine::AnalyticsParameters& parameters) {
    engine::JsonDocument event = Event("analytics");
    event["name"] = name;
    event["params"] = engine::AnalyticsParametersJson(parameters);
    Write(std::move(event));
}

void TraceWriter::Progression(engine::ProgressionStatus status, std::string_view name) {
    engine::JsonDocument event = Event("progression");
    event["status"] = engine::ProgressionStatusName(status);
    event["name"] = name;
    Write(std::move(event));
}

// The list passed in sets how long the watch lasts: _subscriptions keeps it until the root goes,
// _carCounterSubscriptions only until the next level loads. Texts are reported as they change; the
// current one is not written here.
void TraceWriter::WatchText(const engine::Text* text, std::string_view widget,
                            std::vector<engine::Subscription>& into) {
    if (!text) {
        return;
    }
    // A widget on its way out (the last level's car counter in the frame the next level is built)
    // is no longer on the screen.
    const engine::Ref<const engine::Text> watched(text);
    // The name is copied into a string because the callback outlives the view passed in.
    into.push_back(text->textChanged().Subscribe([this, watched, name = std::string(widget)](const std::string& value) {
        if (watched && !watched->gameObject().destroyPending()) {
            WidgetText(name, value);
        }
    }));
}

void TraceWriter::WidgetText(std::string_view widget, std::string_view text) {
    engine::JsonDocument event = Event("ui");
    event["widget"] = widget;
    event["text"] = text;
    Write(std::move(event));
}

void TraceWriter::WidgetVisible(std::string_view widget, bool visible) {
    engine::JsonDocument event = Event("ui");
    event["widget"] = widget;
    event["visible"] = visible;
    Write(std::move(event));
}

// Writes the closing summary from values the caller hands over, so it does not need a live root.
// The trail and the wanted count are added only while a level is still there to ask.
void TraceWriter::End(GameState state, int levelIndex, int carsCount, int coins) {
    engine::JsonDocument event = Event("end");
    event["state"] = GameStateName(state);
    event["levelIndex"] = levelIndex;
    event["carsCount"] = carsCount;
    event["coins"] = coins;
    if (const LevelOutcome* outcome = CurrentOutcome()) {
        event["trail"] = TrailJson(*outcome);
        event["wanted"] = outcome->carsWanted;
    }
    Write(std::move(event));
}

// The one way out for every event. An indent of -1 makes dump put the whole object on a single
// line, which keeps the trace at one event per line. After the first failure nothing more is sent,
// so _failure keeps the original message and the trace has no gap followed by later lines.
void TraceWriter::Write(engine::JsonDocument event) {
    if (_failure) {
        return;
    }
    // Saved text or a log line may hold bytes that are not UTF-8; the trace shows them replaced
    // rather than letting a watcher's write break the game it watches.
    _failure = _sink(event.dump(-1, ' ', false, engine::JsonDocument::error_handler_t::replace));
}

}  // namespace Pellworth
