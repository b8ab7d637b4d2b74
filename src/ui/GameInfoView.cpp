/*
 * Drives the heads-up display from the game state. SetMain replaces earlier subscriptions, ties
 * the level number, buttons, sound and pause switches to their widgets, and records where the
 * result widgets rest. ReactGameState then sets prompts, panels and analytics: START clears the
 * last result and notes the coins, PLAY shows the restart button, and FINISH and GAMEOVER go
 * through ShowResult, which fills the texts and starts PanelIn. Rest does the work of each slide
 * step, moving and fading the recorded widgets by a progress from 0 to 1.
 */
#include "ui/GameInfoView.hpp"

#include "engine/core/Easing.hpp"
#include "engine/core/HapticKind.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Services.hpp"
#include "engine/scene/SettingsReader.hpp"
#include "engine/time/Awaitables.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/PauseSwitch.hpp"
#include "engine/ui/SoundSwitch.hpp"

#include <fmt/format.h>

#include <string>

namespace Pellworth {

namespace {
const engine::Vector4 kWinAccent{0.184f, 0.749f, 0.357f, 1.0f};   // #2FBF5B
const engine::Vector4 kLossAccent{0.910f, 0.271f, 0.235f, 1.0f};  // #E8453C
// How far below its resting place a result widget starts its slide, in local units.
constexpr float kPanelRise = 80.0f;
constexpr float kPanelInSeconds = 0.25f;

// Only a count of 1 takes the singular: "1 CAR", but "0 CARS" and "2 CARS".
std::string Cars(int count) { return fmt::format("{} {}", count, count == 1 ? "CAR" : "CARS"); }
}  // namespace

std::string GameInfoView::LossLine(const LevelOutcome& outcome) {
    switch (outcome.reason) {
        case LevelOutcome::Reason::WrongCount:
            // With 3 cars come and 5 wanted this reads "3 CARS CAME, THE FINISH WANTED 5".
            return fmt::format("{} CAME, THE FINISH WANTED {}", Cars(outcome.carsCame), outcome.carsWanted);
        case LevelOutcome::Reason::LeaderCrashed:
            return "THE LEADER CRASHED";
        case LevelOutcome::Reason::None:
            break;
    }
    return "";
}

std::string GameInfoView::CoinsLine(int earned) {
    return fmt::format("+{} {}", earned, earned == 1 ? "COIN" : "COINS");
}

void GameInfoView::SetMain(const ctx& context) {
    // Binding again replaces the old binding rather than adding a second one.
    _subscriptions.clear();
    _ctx = context;
    _subscriptions.push_back(_ctx.gameState->Subscribe([this](const GameState& state) { ReactGameState(state); }));
    _subscriptions.push_back(_ctx._levelIndex->Subscribe([this](const int& index) { LevelConunter(index); }));
    if (restart) {
        // The listener keeps its own copy, so it does not reach through this view's _ctx when the
        // button is pressed.
        const auto gameOver = _ctx.GameOver;
        _subscriptions.push_back(restart->AddListener([gameOver] { gameOver->Notify(); }));
    }
    if (soundToggle) {
        // The listener holds the switch by reference, so the switch has to outlive a subscription
        // that ends in OnDestroy or at the next bind.
        engine::SoundSwitch& sound = engine::SoundSwitch::Of(gameObject().scene());
        _subscriptions.push_back(soundToggle->AddListener([&sound] { sound.Toggle(); }));
        _subscriptions.push_back(sound.mutedChanged().Subscribe([this](const bool& muted) { ShowSound(muted); }));
        // Sets the icon for the present state, so it is right before the first toggle.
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
        // Called directly, so the present state is shown without the pulse that a change brings.
        ShowPaused(pauseSwitch.pausedByPlayer());
    }
    // Emptied first, so that a second bind does not list a widget twice.
    _resting.clear();
    for (engine::GameObject* object :
         {winBack.get(), failBack.get(), resultTitle ? &resultTitle->gameObject() : nullptr,
          resultLine ? &resultLine->gameObject() : nullptr}) {
        if (!object) {
            continue;
        }
        // The position and alpha found now are the end pose that Rest returns to at progress 1. An
        // Image is taken before a Text; a widget with neither is moved but not faded.
        Resting rest{&object->transform(), object->transform().localPosition(), nullptr, 1.0f};
        if (auto* image = object->GetComponent<engine::Image>()) {
            rest.graphic = image;
        } else if (auto* text = object->GetComponent<engine::Text>()) {
            rest.graphic = text;
        }
        if (rest.graphic) {
            rest.alpha = rest.graphic->color().a;
        }
        _resting.push_back(rest);
    }
    _progression = engine::Services::Current().progressionAnalytics;
    _progression->Initialize();
}

void GameInfoView::LevelConunter(int i) {
    if (levelnumText) {
        // The index counts from zero, so index 0 shows "Level 1"; the saturating add keeps the
        // largest index from overflowing.
        levelnumText->SetText(fmt::format("Level {0}", engine::SaturatingAdd(i, 1)));
    }
}

void GameInfoView::ReactGameState(GameState _state) {
    switch (_state) {
        case GameState::NONE:
            break;
        case GameState::START:
            SetVisible(winBack.get(), "winBack", false);
            HideResult();
            // The baseline for the line shown at FINISH: 12 coins here and 15 there give "+3
            // COINS". Without a currency property both readings are 0.
            coinsAtStart = _ctx.shopCurrencyAmount ? _ctx.shopCurrencyAmount->Value() : 0;
            SetPrompt("SWIPE TO DRAW");
            _ctx.levelCounter->SetValue(engine::SaturatingAdd(_ctx.levelCounter->Value(), 1));
            break;
        case GameState::PLAY:
            SetVisible(restart ? &restart->gameObject() : nullptr, "restart", true);
            SetPrompt("");
            SendGAProgressionEvent(engine::ProgressionStatus::Start);
            break;
        case GameState::FINISH:
            SetPrompt("TAP TO NEXT");
            SetVisible(restart ? &restart->gameObject() : nullptr, "restart", false);
            SetVisible(winBack.get(), "winBack", true);
            ShowResult(winBack.get(), "LEVEL COMPLETE", kWinAccent,
                       CoinsLine((_ctx.shopCurrencyAmount ? _ctx.shopCurrencyAmount->Value() : 0) - coinsAtStart));
            SendGAProgressionEvent(engine::ProgressionStatus::Complete);
            break;
        case GameState::GAMEOVER:
            // The restart button that PLAY showed is left up here, unlike at FINISH.
            SetPrompt("TRY AGAIN");
            ShowResult(failBack.get(), "TRY AGAIN", kLossAccent, _ctx.outcome ? LossLine(_ctx.outcome()) : "");
            SendGAProgressionEvent(engine::ProgressionStatus::Fail);
            break;
    }
}

void GameInfoView::SendGAProgressionEvent(engine::ProgressionStatus status) {
    // An event that comes before SetMain has fetched the service, or after OnDestroy, is dropped.
    // The level is sent as the number the player sees, index plus one.
    if (_progression) {
        _progression->NewProgressionEvent(status, std::to_string(engine::SaturatingAdd(_ctx._levelIndex->Value(), 1)));
    }
}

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
    settings.ReadComponent("soundToggle", soundToggle);
    settings.ReadComponent("pause", pause);
    settings.Read("pausedBack", pausedBack);
}

void GameInfoView::OnDestroy() {
    _subscriptions.clear();
    _progression.reset();
}

void GameInfoView::SetVisible(engine::GameObject* object, std::string_view widget, bool visible) {
    // Returning early when nothing would change keeps repeated calls from sending a second notice
    // through _visibility.
    if (!object || object->activeSelf() == visible) {
        return;
    }
    object->SetActive(visible);
    _visibility.OnNext(WidgetVisibility{std::string(widget), visible});
}

void GameInfoView::SetPrompt(std::string_view text) {
    if (tapToPlay) {
        tapToPlay->SetText(std::string(text));
    }
}

void GameInfoView::ShowResult(engine::GameObject* panel, std::string_view title, const engine::Vector4& accent,
                              std::string line) {
    // Clears the previous result but leaves winBack alone, so the panel FINISH has just shown
    // stays up; START is what hides it.
    HideResult();
    if (panel) {
        panel->SetActive(true);
    }
    if (resultTitle) {
        resultTitle->SetText(std::string(title));
        resultTitle->SetColor(accent);
        resultTitle->gameObject().SetActive(true);
    }
    if (resultLine) {
        resultLine->SetText(std::move(line));
        resultLine->gameObject().SetActive(true);
    }
    if (panel) {
        // Started after the panel is switched on, because PanelIn stops its loop on an inactive
        // one.
        StartCoroutine(PanelIn(panel));
    }
}

void GameInfoView::HideResult() {
    // Puts the widgets back at their recorded place and alpha, in case a slide was cut short.
    Rest(1.0f);
    if (failBack) {
        failBack->SetActive(false);
    }
    for (const engine::Ref<engine::Text>& text : {resultTitle, resultLine}) {
        if (text) {
            text->gameObject().SetActive(false);
        }
    }
}

void GameInfoView::Rest(float progress) {
    // The slide is fast at first and slows towards the end: progress 0.5 eases to 0.875, which
    // leaves a widget 80 * 0.125 = 10 units below its place at 87.5% of its alpha.
    const float eased = engine::Easing::OutCubic(progress);
    for (Resting& rest : _resting) {
        if (rest.at) {
            rest.at->SetLocalPosition(rest.position - engine::Vector3(0.0f, kPanelRise * (1.0f - eased), 0.0f));
        }
        if (rest.graphic) {
            // Starts from the current colour and replaces only alpha, so the accent set by
            // ShowResult survives the fade.
            engine::Vector4 color = rest.graphic->color();
            color.a = rest.alpha * eased;
            rest.graphic->SetColor(color);
        }
    }
}

engine::Task GameInfoView::PanelIn(engine::Ref<engine::GameObject> panel) {
    float elapsed = 0.0f;
    // The panel is tested anew each frame, since it may be hidden or destroyed while the routine
    // waits.
    while (panel && panel->activeSelf() && elapsed < kPanelInSeconds) {
        Rest(elapsed / kPanelInSeconds);
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    // The last step in the loop falls short of progress 1, and the loop may also end early, so the
    // resting pose is set here.
    Rest(1.0f);
}

void GameInfoView::ShowSound(bool muted) {
    if (!soundToggle) {
        return;
    }
    if (auto* icon = soundToggle->gameObject().GetComponent<engine::Image>()) {
        // The picture names the present state, not what a press would do.
        icon->SetSprite(muted ? "soundOff" : "soundOn");
    }
}

void GameInfoView::ShowPaused(bool paused) {
    // Seen in the frame it happens: the overlay is up before this frame is drawn, and the still
    // frame under it is what the window keeps drawing while the pause lasts.
    SetVisible(pausedBack.get(), "paused", paused);
}

}  // namespace Pellworth
