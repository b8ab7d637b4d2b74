// SPDX-License-Identifier: MIT
#include "ui/GameInfoView.hpp"

#include "engine/core/Easing.hpp"
#include "engine/core/HapticKind.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/CameraRig.hpp"
#include "engine/render/ScreenLayout.hpp"
#include "engine/render/TextMeasure.hpp"
#include "engine/render/UiOverlay.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Services.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/PauseSwitch.hpp"
#include "engine/ui/RectTransform.hpp"
#include "track/HomeView.hpp"
#include "vehicles/CarObject.hpp"
#include "engine/ui/SoundSwitch.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace Pellworth {

namespace {
// Drives the level's texts, result panel and buttons from the game state. SetMain subscribes to
// the state, the level index and the buttons, and records where the result's objects rest;
// ReactGameState then decides what a new state shows, while Update and LateUpdate follow what
// changes during play. A result passes through ShowResult, which fills the texts, has FitPanel
// size and stack them, and starts the PanelIn and StarsIn routines. _decision counts the state
// changes, so a routine that waits can tell that its state has passed. While the game is paused,
// presses and keys come in through the handlers set by BindQuit.
const engine::Vector4 kWinAccent{0.184f, 0.749f, 0.357f, 1.0f};   // #2FBF5B
const engine::Vector4 kLossAccent{0.910f, 0.271f, 0.235f, 1.0f};  // #E8453C
const engine::Vector4 kStarGold{1.0f, 0.784f, 0.196f, 1.0f};      // #FFC832
// An earned star lands large and settles to its size.
constexpr float kStarPopScale = 1.6f;
// How far below its resting place the result starts, in local units; Rest turns it into a
// shrinking offset.
constexpr float kPanelRise = 80.0f;
constexpr float kPanelInSeconds = 0.25f;
// The result panel's room above its title, under its last line and between its lines.
constexpr float kPanelTopPadding = 30.0f;
constexpr float kPanelBottomPadding = 40.0f;
constexpr float kPanelRowGap = 10.0f;
// Where the lesson may stand, in points over the screen's foot: under the prompt, else over it.
constexpr float kLessonSlots[] = {160.0f, 590.0f};

constexpr std::string_view kTrailArrow = " \xE2\x86\x92 ";  // " → "

// The window's own measure of its font, so the panel knows how many lines its texts are drawn on.
const engine::TextMeasure& Measure() {
    // Built on the first call and kept, so the font is looked up once.
    static const engine::TextMeasure measure(engine::UiOverlay::FindFont());
    return measure;
}
}  // namespace

std::string GameInfoView::LossTitle(const Strings& strings, const LevelOutcome& outcome) {
    switch (outcome.reason) {
        case LevelOutcome::Reason::WrongCount:
            return strings.Get("level.wrong_count");
        case LevelOutcome::Reason::LeaderCrashed:
            return strings.Get("level.crashed");
        case LevelOutcome::Reason::None:
            break;
    }
    // Reached for a loss with no stated reason, which gets the general title.
    return strings.Get("level.failed");
}

std::vector<engine::TextRun> GameInfoView::LossLine(const Strings& strings, const LevelOutcome& outcome) {
    switch (outcome.reason) {
        case LevelOutcome::Reason::WrongCount:
            // With no gate on the way, the trail would be a bare number.
            if (outcome.trail.size() <= 1) {
                return {{strings.Count("level.cars_came", outcome.carsCame), std::nullopt}};
            }
            return TrailRuns(outcome.trail);
        case LevelOutcome::Reason::LeaderCrashed:
            if (outcome.hit) {
                return {{strings.Format("level.leader_hit", ObstacleWords(strings, *outcome.hit)), std::nullopt}};
            }
            return {{strings.Get("level.leader_crashed"), std::nullopt}};
        case LevelOutcome::Reason::None:
            break;
    }
    // No reason means no runs, so the line under the title has nothing to say.
    return {};
}

// Only a wrong count has a target worth naming. For other reasons the note is empty, and FitPanel
// then leaves out its row.
std::string GameInfoView::LossNote(const Strings& strings, const LevelOutcome& outcome) {
    if (outcome.reason != LevelOutcome::Reason::WrongCount) {
        return "";
    }
    return strings.Format("level.finish_wanted", outcome.carsWanted);
}

// Builds the line step by step: a step with a gate puts an arrow, the gate's label and another
// arrow before its count. A first step of 3 without a gate, followed by a gate that makes it 5,
// reads as 3, arrow, label, arrow, 5. Gates that add take the win colour, the others the loss
// colour.
std::vector<engine::TextRun> GameInfoView::TrailRuns(const std::vector<LevelOutcome::TrailStep>& trail) {
    std::vector<engine::TextRun> runs;
    for (const LevelOutcome::TrailStep& step : trail) {
        if (step.gate) {
            // A long trail breaks before a gate, which keeps the count it made beside it.
            runs.push_back({std::string(kTrailArrow), std::nullopt, true});
            runs.push_back(
                {LevelOutcome::GateLabel(*step.gate, step.value), LevelOutcome::Adds(*step.gate) ? kWinAccent : kLossAccent});
            runs.push_back({std::string(kTrailArrow), std::nullopt});
        }
        runs.push_back({std::to_string(step.count), std::nullopt});
    }
    return runs;
}

std::string GameInfoView::ObstacleWords(const Strings& strings, ObstacleType type) {
    switch (type) {
        case ObstacleType::barierBeton:
            return strings.Get("obstacle.concrete_barrier");
        case ObstacleType::poddon:
            return strings.Get("obstacle.pallet");
        case ObstacleType::barierTraffic:
            return strings.Get("obstacle.traffic_barrier");
        case ObstacleType::cone:
            return strings.Get("obstacle.cone");
        case ObstacleType::trashContainer:
            return strings.Get("obstacle.bin");
        case ObstacleType::woodPile:
            return strings.Get("obstacle.wood_pile");
    }
    // Stands after the switch instead of in a default case, so a value outside the list still
    // yields words.
    return strings.Get("obstacle.something");
}

std::string GameInfoView::CoinsLine(const Strings& strings, int earned) {
    // The amount is a difference between two readings and can be zero or negative if coins were
    // spent; then nothing is said.
    if (earned <= 0) {
        return "";
    }
    return strings.Count("level.coins", earned);
}

std::string GameInfoView::StarsNote(const Strings& strings, const LevelStarsPm::Win& win) {
    // The first win of a level is not news; beating an earlier win is.
    return win.bestBefore > 0 && win.newBest() ? strings.Get("level.new_best") : "";
}

const Strings& GameInfoView::Texts() { return Strings::Of(gameObject().scene()); }

void GameInfoView::SetMain(const ctx& context) {
    // Binding again replaces the old binding rather than adding a second one.
    _subscriptions.clear();
    _ctx = context;
    _subscriptions.push_back(_ctx.gameState->Subscribe([this](const GameState& state) { ReactGameState(state); }));
    _subscriptions.push_back(_ctx._levelIndex->Subscribe([this](const int& index) { LevelConunter(index); }));
    if (restart) {
        // The listener holds its own copy of the trigger, so a press does not read _ctx through
        // this.
        const auto gameOver = _ctx.GameOver;
        _subscriptions.push_back(restart->AddListener([gameOver] { gameOver->Notify(); }));
    }
    if (soundToggle) {
        // The switch is captured by reference, so it has to outlive the subscriptions made here.
        engine::SoundSwitch& sound = engine::SoundSwitch::Of(gameObject().scene());
        _subscriptions.push_back(soundToggle->AddListener([&sound] { sound.Toggle(); }));
        _subscriptions.push_back(sound.mutedChanged().Subscribe([this](const bool& muted) { ShowSound(muted); }));
        // Sets the icon at binding, so it is right before the first toggle.
        ShowSound(sound.muted());
    }
    if (pause) {
        engine::PauseSwitch& pauseSwitch = engine::PauseSwitch::Of(gameObject().scene());
        // No frame runs while paused, so the button is only ever pressed to pause.
        _subscriptions.push_back(pause->AddListener([&pauseSwitch] { pauseSwitch.SetPausedByPlayer(true); }));
        _subscriptions.push_back(pauseSwitch.pausedByPlayerChanged().Subscribe([this](const bool& paused) {
            // Heard with the press that pauses or goes on (button, P or tap), as "SHOW ME" is.
            if (const auto& haptics = gameObject().scene().services().haptics) {
                haptics->Play(engine::HapticKind::LightImpact);
            }
            ShowPaused(paused);
        }));
        ShowPaused(pauseSwitch.pausedByPlayer());
        // Kept with the other subscriptions, so the paused handlers, which capture this, end with
        // them.
        _subscriptions.push_back(BindQuit(pauseSwitch));
    }
    // Notes the place and opacity of what takes part in the panel's entrance. Rest works from
    // these values and not from the current ones, so an entrance that was cut short does not shift
    // the next one.
    _resting.clear();
    for (engine::GameObject* object :
         {winBack.get(), failBack.get(), resultStars.get(), resultTitle ? &resultTitle->gameObject() : nullptr,
          resultLine ? &resultLine->gameObject() : nullptr, resultNote ? &resultNote->gameObject() : nullptr}) {
        if (!object) {
            continue;
        }
        // An object with neither an Image nor a Text keeps a null graphic: it moves with the panel
        // but does not fade.
        Resting rest{&object->transform(), object->transform().localPosition(), nullptr, 1.0f};
        if (auto* image = object->GetComponent<engine::Image>()) {
            rest.graphic = image;
        } else if (auto* text = object->GetComponent<engine::Text>()) {
            rest.graphic = text;
        }
        if (rest.graphic) {
            // The fade ends at the object's own opacity: a panel drawn at 0.8 comes in to 0.8, not
            // to 1.
            rest.alpha = rest.graphic->color().a;
        }
        _resting.push_back(rest);
    }
    if (const engine::GameObject* panel = failBack ? failBack.get() : winBack.get()) {
        if (const auto* rect = panel->GetComponent<engine::RectTransform>()) {
            // The foot of the panel stays fixed while FitPanel changes its height. A panel centred
            // at y 0 and 300 high has its foot at -150. The fail panel is measured if there is
            // one, and both panels then share that foot.
            _panelBottom = panel->transform().localPosition().y - rect->sizeDelta().y * 0.5f;
        }
    }
    if (resultLine) {
        if (const auto* rect = resultLine->gameObject().GetComponent<engine::RectTransform>()) {
            // Read here because FitPanel later overwrites the line's height; starting from the
            // grown height would make the row taller with each result.
            _lineRowHeight = rect->sizeDelta().y;
        }
    }
    _starImages.clear();
    if (resultStars) {
        const engine::Transform& row = resultStars->transform();
        for (std::size_t i = 0; i < row.childCount(); ++i) {
            // Children without an Image are skipped, so an index into _starImages counts stars,
            // not children.
            if (auto* image = row.GetChild(i).gameObject().GetComponent<engine::Image>()) {
                _starImages.emplace_back(image);
            }
        }
        if (!_starImages.empty()) {
            // The first star's colour stands for the whole row: HideStars gives it back to each
            // star.
            _emptyStarColor = _starImages.front()->color();
        }
    }
    _progression = engine::Services::Current().progressionAnalytics;
    _progression->Initialize();
}

void GameInfoView::LevelConunter(int i) {
    if (levelnumText) {
        // The index starts at zero and the player's number at one, so index 0 shows as 1. The
        // saturating sum stays at the largest int instead of overflowing.
        levelnumText->SetText(Texts().Format("hud.level", engine::SaturatingAdd(i, 1)));
    }
}

void GameInfoView::ReactGameState(GameState _state) {
    // Raised before anything is shown: routines started below carry the new number, and those from
    // the state before find theirs out of date.
    ++_decision;
    switch (_state) {
        case GameState::NONE:
            break;
        case GameState::START:
            // HideResult leaves winBack alone, so it has to be hidden here. SetVisible also tells
            // the observers of the widget.
            SetVisible(winBack.get(), "winBack", false);
            HideResult();
            // The base for the coins earned: 120 at the start and 135 at the finish are reported
            // as 15.
            coinsAtStart = _ctx.shopCurrencyAmount ? _ctx.shopCurrencyAmount->Value() : 0;
            _routeDrawn = false;
            _setOff = false;
            if (lesson) {
                lesson->SetText(Texts().Translated("lesson.", _ctx.lesson ? _ctx.lesson() : ""));
            }
            SetPrompt(Texts().Get("hud.swipe_to_draw"));
            // Counts starts, not levels: a level begun again adds one although its index is the
            // same.
            _ctx.levelCounter->SetValue(engine::SaturatingAdd(_ctx.levelCounter->Value(), 1));
            break;
        case GameState::PLAY:
            SetVisible(restart ? &restart->gameObject() : nullptr, "restart", true);
            SetPrompt("");
            SendGAProgressionEvent(engine::ProgressionStatus::Start);
            break;
        case GameState::FINISH: {
            if (lesson) {
                lesson->SetText("");
            }
            SetPrompt(Texts().Get("hud.tap_to_next"));
            SetVisible(restart ? &restart->gameObject() : nullptr, "restart", false);
            // Shown before ShowResult so that the change is reported; ShowResult activates the
            // panel without a report, and its call to HideResult does not hide this one.
            SetVisible(winBack.get(), "winBack", true);
            std::string coins =
                CoinsLine(Texts(), (_ctx.shopCurrencyAmount ? _ctx.shopCurrencyAmount->Value() : 0) - coinsAtStart);
            const std::optional<LevelStarsPm::Win> stars = _ctx.stars ? _ctx.stars() : std::nullopt;
            ShowResult(winBack.get(), Texts().Get("level.complete"), kWinAccent, {{std::move(coins), std::nullopt}},
                       stars ? StarsNote(Texts(), *stars) : "", stars);
            SendGAProgressionEvent(engine::ProgressionStatus::Complete);
            break;
        }
        case GameState::GAMEOVER: {
            if (lesson) {
                lesson->SetText("");
            }
            const LevelOutcome outcome = _ctx.outcome ? _ctx.outcome() : LevelOutcome{};
            if (outcome.crashed) {
                SetPrompt("");
                HideResult();
                // Passes the number already raised for this state. The prompt and the old result
                // are cleared first, so neither covers the wreck during the wait.
                StartCoroutine(LossAfterWreck(outcome, _decision));
            } else {
                ShowLoss(outcome);
            }
            // Sent at once, even when the panel itself waits for the wreck.
            SendGAProgressionEvent(engine::ProgressionStatus::Fail);
            break;
        }
    }
}

// Shared by the immediate and the delayed loss. It sets the prompt too, so the call to try again
// comes up together with the panel.
void GameInfoView::ShowLoss(const LevelOutcome& outcome) {
    const Strings& strings = Texts();
    SetPrompt(strings.Get("hud.try_again"));
    ShowResult(failBack.get(), LossTitle(strings, outcome), kLossAccent, LossLine(strings, outcome),
               LossNote(strings, outcome));
}

// The outcome is taken by value because the routine outlives the caller's local variable; a
// reference would dangle after the delay. If the loss was decision 7 and a restart has made it 8,
// the numbers differ and nothing is shown.
engine::Task GameInfoView::LossAfterWreck(LevelOutcome outcome, int decision) {
    co_await engine::Delay(kWreckMilliseconds);
    // A restart during the wait has already moved on.
    if (decision == _decision) {
        ShowLoss(outcome);
    }
}

void GameInfoView::Update() {
    // Runs in every state, since the lesson is already up before play begins; without a lesson
    // text it returns early.
    PlaceLesson();
    if (!_ctx.gameState || _ctx.gameState->Value() != GameState::PLAY) {
        return;
    }
    const RouteProgress route = _ctx.route ? _ctx.route() : RouteProgress{};
    // Latched until the next START: once a route was seen, the hint stays away even if a later
    // reading says that nothing is drawn.
    _routeDrawn = _routeDrawn || route.drawn || route.setOff;
    // Until a route is drawn, a tap or a stroke that missed the car leaves the player told again
    // what to do once the finger lifts.
    SetPrompt(!_routeDrawn && !engine::Input::GetMouseButton(0) ? Texts().Get("hud.swipe_to_draw") : std::string());
}

// Clears the lesson in the first frame the route reports the start. _setOff then makes further
// calls return at once until START resets it, and the empty text stops PlaceLesson as well.
void GameInfoView::LateUpdate() {
    if (_setOff || !_ctx.gameState || _ctx.gameState->Value() != GameState::PLAY) {
        return;
    }
    if (_ctx.route && _ctx.route().setOff) {
        _setOff = true;
        if (lesson) {
            lesson->SetText("");
        }
    }
}

void GameInfoView::SendGAProgressionEvent(engine::ProgressionStatus status) {
    // The pointer is empty after OnDestroy, and also if a state is reported while SetMain is still
    // subscribing, since it is fetched at the end.
    if (_progression) {
        // Uses the same number the player sees, one above the index.
        _progression->NewProgressionEvent(status, std::to_string(engine::SaturatingAdd(_ctx._levelIndex->Value(), 1)));
    }
}

// The strings are the keys looked up in the settings, so renaming one here loses its widget
// without an error from the compiler.
void GameInfoView::Deserialize(engine::SettingsReader& settings) {
    settings.ReadComponent("levelnumText", levelnumText);
    settings.ReadComponent("moneyTx", moneyTx);
    settings.ReadComponent("tapToPlay", tapToPlay);
    settings.ReadComponent("levelNcompl", levelNcompl);
    settings.ReadComponent("next", next);
    settings.ReadComponent("restart", restart);
    settings.Read("levelBack", levelBack);
    settings.Read("failBack", failBack);
    settings.Read("winBack", winBack);
    settings.Read("result", result);
    settings.Read("loadingImage", loadingImage);
    settings.ReadComponent("resultTitle", resultTitle);
    settings.ReadComponent("resultLine", resultLine);
    settings.ReadComponent("resultNote", resultNote);
    settings.ReadComponent("lesson", lesson);
    settings.ReadComponent("soundToggle", soundToggle);
    settings.ReadComponent("pause", pause);
    settings.Read("pausedBack", pausedBack);
    settings.ReadComponent("quit", quit);
    settings.Read("quitAsk", quitAsk);
    settings.ReadComponent("quitConfirm", quitConfirm);
    settings.ReadComponent("quitCancel", quitCancel);
    settings.Read("resultStars", resultStars);
}

void GameInfoView::OnDestroy() {
    _subscriptions.clear();
    _progression.reset();
}

void GameInfoView::SetVisible(engine::GameObject* object, std::string_view widget, bool visible) {
    // Observers hear of changes only: hiding what is already hidden sends nothing.
    if (!object || object->activeSelf() == visible) {
        return;
    }
    object->SetActive(visible);
    // Sent after the switch, so an observer that looks at the object finds it in the reported
    // state.
    _visibility.OnNext(WidgetVisibility{std::string(widget), visible});
}

void GameInfoView::SetPrompt(std::string_view text) {
    if (tapToPlay) {
        tapToPlay->SetText(std::string(text));
    }
}

// The order matters. HideResult first brings back the resting places and clears the old stars; the
// star row and the texts are set before FitPanel, which gives rows only to an active star row and
// to texts that are not empty; the entrance starts last, from the places FitPanel has set. Without
// a panel the texts still show, but nothing is fitted or animated.
void GameInfoView::ShowResult(engine::GameObject* panel, std::string_view title, const engine::Vector4& accent,
                              std::vector<engine::TextRun> line, std::string note,
                              const std::optional<LevelStarsPm::Win>& stars) {
    HideResult();
    if (panel) {
        panel->SetActive(true);
    }
    if (stars) {
        ShowStars();
    }
    if (resultTitle) {
        resultTitle->SetText(std::string(title));
        resultTitle->SetColor(accent);
        resultTitle->gameObject().SetActive(true);
    }
    if (resultLine) {
        resultLine->SetRuns(std::move(line));
        resultLine->gameObject().SetActive(true);
    }
    if (resultNote) {
        resultNote->SetText(std::move(note));
        resultNote->gameObject().SetActive(true);
    }
    if (panel) {
        FitPanel(*panel);
        StartCoroutine(PanelIn(panel));
    }
    // Checks the row as well as the win, since ShowStars leaves it hidden when there are no star
    // images.
    if (stars && resultStars && resultStars->activeSelf()) {
        StartCoroutine(StarsIn(stars->stars, _decision));
    }
}

void GameInfoView::ShowStars() {
    if (!resultStars || _starImages.empty()) {
        return;
    }
    // Resets the stars to empty and full size, so gold from an earlier win is gone before the row
    // is shown.
    HideStars();
    resultStars->SetActive(true);
}

// Puts back sprite, colour and scale as well as hiding the row, because StarsIn may have been
// stopped halfway through a pop.
void GameInfoView::HideStars() {
    for (const engine::Ref<engine::Image>& star : _starImages) {
        if (star) {
            star->SetSprite("starEmpty");
            star->SetColor(_emptyStarColor);
            star->gameObject().transform().SetLocalScale(engine::Vector3(1.0f));
        }
    }
    if (resultStars) {
        resultStars->SetActive(false);
    }
}

float GameInfoView::StarPopScale() const {
    // With reduced motion a star lands at its size: still one after another, and still heard.
    return engine::CameraRig::ReducedMotion(gameObject().scene()) ? 1.0f : kStarPopScale;
}

// The index must lie within _starImages, which StarsIn ensures by limiting its count.
void GameInfoView::PopStar(std::size_t index) {
    const engine::Ref<engine::Image>& star = _starImages[index];
    if (!star) {
        return;
    }
    star->SetSprite("star");
    star->SetColor(kStarGold);
    star->gameObject().transform().SetLocalScale(engine::Vector3(StarPopScale()));
    if (const auto& haptics = gameObject().scene().services().haptics) {
        // If there are more stars than pulses, the last pulse is repeated for the rest.
        haptics->Play(kStarPulses[std::min(index, kStarPulses.size() - 1)]);
    }
}

engine::Task GameInfoView::StarsIn(int earned, int decision) {
    // Negative counts become 0, and no more stars are lit than there are images: 5 earned with 3
    // images lights 3.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(earned, 0)), _starImages.size());
    // The moment the last star has settled. For three stars that is the first star's delay, two
    // gaps and one pop; for none it is 0, so the loop ends on its first pass.
    const float last =
        count == 0 ? 0.0f : kFirstStarSeconds + kStarGapSeconds * static_cast<float>(count - 1) + kStarPopSeconds;
    std::size_t popped = 0;
    // Summed frame times drift by a hair; a moment is met within a millisecond of it.
    constexpr float kTolerance = 0.001f;
    float elapsed = kTolerance;
    // Each star pops in the frame its moment comes, drawn and heard in that same frame.
    while (decision == _decision && resultStars && resultStars->activeSelf()) {
        // A loop and not a single test, since one long frame can pass the moments of two stars and
        // both must then pop.
        while (popped < count && elapsed >= kFirstStarSeconds + kStarGapSeconds * static_cast<float>(popped)) {
            PopStar(popped++);
        }
        for (std::size_t i = 0; i < popped; ++i) {
            // The size follows from the time since the star's own moment, so a star that popped
            // late catches up. At full pop scale it goes from 1.6 at settled 0, through 1.3 at
            // 0.5, to 1 at the end.
            const float since = elapsed - (kFirstStarSeconds + kStarGapSeconds * static_cast<float>(i));
            const float settled = engine::Easing::OutCubic(engine::Easing::Clamp01(since / kStarPopSeconds));
            if (const engine::Ref<engine::Image>& star = _starImages[i]) {
                star->gameObject().transform().SetLocalScale(
                    engine::Vector3(StarPopScale() + (1.0f - StarPopScale()) * settled));
            }
        }
        // Tested after the sizes are set, so the last star has been given its final size before
        // the routine ends.
        if (popped == count && elapsed >= last) {
            break;
        }
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
}

// Sizes the panel to the texts in use and stacks them from the top down. The rows are placed in
// the panel's own coordinates of local y, so panel, texts and stars must share one parent space.
// It has to run after the texts are set and before the entrance begins.
void GameInfoView::FitPanel(engine::GameObject& panel) {
    auto* panelRect = panel.GetComponent<engine::RectTransform>();
    if (!panelRect) {
        return;
    }
    struct Row {
        engine::Transform* at;
        float height;
    };
    std::vector<Row> rows;
    // The order of this list is the order of the rows on the panel.
    for (const engine::Ref<engine::Text>& text : {resultTitle, resultLine, resultNote}) {
        // The stars stand right under the title.
        if (text == resultLine && resultStars && resultStars->activeSelf()) {
            if (const auto* rect = resultStars->GetComponent<engine::RectTransform>()) {
                rows.push_back({&resultStars->transform(), rect->sizeDelta().y});
            }
        }
        auto* rect = text ? text->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        // A text that is missing or empty takes no row and no gap, so the panel closes up around
        // the others.
        if (!rect || text->text().empty()) {
            continue;
        }
        float height = rect->sizeDelta().y;
        if (text == resultLine) {
            // Measured in points as the screen draws it in pixels: the canvas scales both alike.
            const engine::FittedText fitted =
                engine::ScreenLayout::Fit(*text, text->fontSize(), rect->sizeDelta().x, Measure());
            // Lines beyond the first add one font size each: three lines at size 30 in a row of 40
            // give 40 + 2 * 30 = 100. No lines at all count as one, which also keeps the unsigned
            // subtraction from wrapping.
            const auto extra = static_cast<float>(std::max<std::size_t>(fitted.lines.size(), 1) - 1);
            height = _lineRowHeight + extra * text->fontSize();
            rect->SetSizeDelta(engine::Vector2(rect->sizeDelta().x, height));
        }
        rows.push_back({&text->gameObject().transform(), height});
    }
    float height = kPanelTopPadding + kPanelBottomPadding;
    for (const Row& row : rows) {
        height += row.height;
    }
    // Gaps lie between rows, one fewer than the rows; the test for no rows keeps size() - 1 from
    // wrapping.
    height += kPanelRowGap * static_cast<float>(rows.empty() ? 0 : rows.size() - 1);
    panelRect->SetSizeDelta(engine::Vector2(panelRect->sizeDelta().x, height));
    // Half the height above the fixed foot, so the panel grows upwards. Rows of 40 and 30 give 30
    // + 40 + 70 + 10 = 150; with the foot at -150 the centre is at -75.
    RestAt(panel.transform(), _panelBottom + height * 0.5f);
    float top = _panelBottom + height - kPanelTopPadding;
    for (const Row& row : rows) {
        // Rows are placed by their centres. In the same example the first top is -30, so the
        // centres are at -50 and -95, and the last row ends at -110, 40 above the foot.
        RestAt(*row.at, top - row.height * 0.5f);
        top -= row.height + kPanelRowGap;
    }
}

const std::vector<engine::Ref<const engine::Component>>& GameInfoView::LessonKeepsClearOf() {
    // A level has one of each; until both are there, they are looked for every frame.
    const auto shown = [](const engine::Ref<const engine::Component>& found) {
        return found && found->gameObject().activeInHierarchy();
    };
    // The kept pair serves until one of them is destroyed or hidden; then the scene is searched
    // again.
    if (_lessonKeepsClearOf.size() == 2 && std::all_of(_lessonKeepsClearOf.begin(), _lessonKeepsClearOf.end(), shown)) {
        return _lessonKeepsClearOf;
    }
    _lessonKeepsClearOf.clear();
    for (const engine::GameObject* root : gameObject().scene().rootObjects()) {
        const engine::Component* found[] = {root->GetComponentInChildren<HomeView>(),
                                            root->GetComponentInChildren<Sketchway::CarObject>()};
        for (const engine::Component* component : found) {
            if (component) {
                _lessonKeepsClearOf.emplace_back(component);
            }
        }
    }
    return _lessonKeepsClearOf;
}

// Tries the slots in order and stays in the first where the lesson overlaps neither the home nor
// the car on the screen. It is worked out anew on each call, as both can move in the camera's
// view.
void GameInfoView::PlaceLesson() {
    const engine::Camera* camera = engine::Camera::main();
    auto* rect = lesson && !lesson->text().empty() ? lesson->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!camera || !rect) {
        return;
    }
    std::vector<engine::Rect> keepClear;
    for (const engine::Ref<const engine::Component>& component : LessonKeepsClearOf()) {
        // An object without a screen rectangle puts no limit on the lesson.
        if (const auto seen = engine::ScreenLayout::ObjectRect(component->gameObject(), *camera)) {
            keepClear.push_back(*seen);
        }
    }
    const auto clear = [&keepClear](const engine::Rect& r) {
        return std::none_of(keepClear.begin(), keepClear.end(), [&r](const engine::Rect& o) {
            // The comparisons are strict, so rectangles that merely touch are clear: one spanning
            // 0 to 10 does not overlap one starting at 10.
            return r.x() < o.x() + o.width() && o.x() < r.x() + r.width() && r.y() < o.y() + o.height() &&
                   o.y() < r.y() + r.height();
        });
    };
    const float x = rect->anchoredPosition().x;
    for (const float slot : kLessonSlots) {
        // Moved before the test, because worldRect is read from where the lesson now stands.
        rect->SetAnchoredPosition(engine::Vector2(x, slot));
        if (clear(rect->worldRect())) {
            return;
        }
    }
    // Both slots are covered, so the lesson goes back to the first instead of staying in the last
    // one tried.
    rect->SetAnchoredPosition(engine::Vector2(x, kLessonSlots[0]));
}

// Changes the recorded place and the current one together. With the current one alone, the next
// call to Rest would put the object back at its old height.
void GameInfoView::RestAt(engine::Transform& at, float y) {
    for (Resting& rest : _resting) {
        if (rest.at.get() == &at) {
            rest.position.y = y;
        }
    }
    engine::Vector3 position = at.localPosition();
    position.y = y;
    at.SetLocalPosition(position);
}

void GameInfoView::HideResult() {
    // An entrance cut short leaves objects low and half faded; this restores them before they are
    // hidden.
    Rest(1.0f);
    if (failBack) {
        failBack->SetActive(false);
    }
    HideStars();
    for (const engine::Ref<engine::Text>& text : {resultTitle, resultLine, resultNote}) {
        if (text) {
            text->gameObject().SetActive(false);
        }
    }
}

// Sets the entrance at a progress from 0 to 1. At 0.5 the cubic ease gives 0.875, so objects stand
// 80 * 0.125 = 10 below their places at 0.875 of their own opacity; at 1 they are exactly at rest.
void GameInfoView::Rest(float progress) {
    const float eased = engine::Easing::OutCubic(progress);
    for (Resting& rest : _resting) {
        if (rest.at) {
            rest.at->SetLocalPosition(rest.position - engine::Vector3(0.0f, kPanelRise * (1.0f - eased), 0.0f));
        }
        if (rest.graphic) {
            engine::Vector4 color = rest.graphic->color();
            color.a = rest.alpha * eased;
            rest.graphic->SetColor(color);
        }
    }
}

engine::Task GameInfoView::PanelIn(engine::Ref<engine::GameObject> panel) {
    float elapsed = 0.0f;
    while (panel && panel->activeSelf() && elapsed < kPanelInSeconds) {
        Rest(elapsed / kPanelInSeconds);
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    // Reached whether the time ran out or the panel was hidden meanwhile, so the objects end at
    // rest in both cases.
    Rest(1.0f);
}

void GameInfoView::ShowSound(bool muted) {
    if (!soundToggle) {
        return;
    }
    if (auto* icon = soundToggle->gameObject().GetComponent<engine::Image>()) {
        icon->SetSprite(muted ? "soundOff" : "soundOn");
    }
}

void GameInfoView::ShowPaused(bool paused) {
    // Seen in the frame it happens: the overlay is up before this frame is drawn, and the still
    // frame under it is what the window keeps drawing while the pause lasts.
    SetVisible(pausedBack.get(), "paused", paused);
    if (!paused) {
        // Going on withdraws the question too, so the next pause opens without it.
        AskQuit(false);
    }
}

// Hands the paused presses and keys to QuitPress and QuitKey. They return true when they have used
// the input and false to leave it to the pause switch. The caller must keep the returned
// subscription, and this view must outlive it.
engine::Subscription GameInfoView::BindQuit(engine::PauseSwitch& pauseSwitch) {
#if defined(__EMSCRIPTEN__)
    // A page is left with the browser's own controls.
    if (quit) {
        quit->gameObject().SetActive(false);
    }
#endif
    return pauseSwitch.SetPausedInput(engine::PauseSwitch::PausedInput{
        .press = [this](engine::Vector2 point) { return QuitPress(point); },
        .key = [this](engine::Key key) { return QuitKey(key); },
    });
}

namespace {
// A button that is missing, hidden itself or through a parent, or not interactable cannot be hit,
// even if the point lies in its rectangle.
bool Hits(const engine::Ref<engine::Button>& button, engine::Vector2 point) {
    if (!button || !button->gameObject().activeInHierarchy() || !button->IsInteractable()) {
        return false;
    }
    const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    return rect && rect->worldRect().Contains(point);
}
}  // namespace

bool GameInfoView::QuitPress(engine::Vector2 point) {
    // An open question is handled first and on its own, so the quit button is not tested while it
    // is up.
    if (quitAsk && quitAsk->activeSelf()) {
        if (Hits(quitConfirm, point)) {
            // Ends the run as closing the window does, which saves on the way out.
            gameObject().scene().RequestQuit();
        } else if (Hits(quitCancel, point)) {
            AskQuit(false);
            QuitHeard();
        }
        // The question waits for its answer: a press beside it neither quits nor goes on.
        return true;
    }
    if (Hits(quit, point)) {
        AskQuit(true);
        QuitHeard();
        return true;
    }
    // Not a press on the quit button, so the pause switch may treat it as its own.
    return false;
}

bool GameInfoView::QuitKey(engine::Key key) {
    if (quitAsk && quitAsk->activeSelf()) {
        // Esc takes the question back; P still goes on, since it always does.
        if (key == engine::Key::Escape) {
            AskQuit(false);
            QuitHeard();
            return true;
        }
        // With the question open, keys other than P count as used, so they do not end the pause.
        return key != engine::Key::P;
    }
    return false;
}

void GameInfoView::QuitHeard() {
    if (const auto& haptics = gameObject().scene().services().haptics) {
        haptics->Play(engine::HapticKind::LightImpact);
    }
}

void GameInfoView::AskQuit(bool asking) {
    // Does nothing when the question is already as asked. That also keeps a quit button hidden by
    // BindQuit from being shown again when a pause ends with no question open.
    if (!quitAsk || quitAsk->activeSelf() == asking) {
        return;
    }
    SetVisible(quitAsk.get(), "quitAsk", asking);
    if (quit) {
        // The quit button gives way to the question and returns when it is withdrawn.
        quit->gameObject().SetActive(!asking);
    }
}

}  // namespace Pellworth
