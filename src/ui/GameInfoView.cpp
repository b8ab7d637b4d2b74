#include "ui/GameInfoView.hpp"

#include "engine/core/Math.hpp"
#include "engine/scene/Services.hpp"
#include "engine/scene/SettingsReader.hpp"

#include <fmt/format.h>

#include <string>

namespace Pellworth {

void GameInfoView::SetMain(const ctx& context) {
    // Binding again replaces the old binding rather than adding a second one.
    _subscriptions.clear();
    _ctx = context;
    _subscriptions.push_back(_ctx.gameState->Subscribe([this](const GameState& state) { ReactGameState(state); }));
    _subscriptions.push_back(_ctx._levelIndex->Subscribe([this](const int& index) { LevelConunter(index); }));
    if (restart) {
        const auto gameOver = _ctx.GameOver;
        _subscriptions.push_back(restart->AddListener([gameOver] { gameOver->Notify(); }));
    }
    _progression = engine::Services::Current().progressionAnalytics;
    _progression->Initialize();
}

void GameInfoView::LevelConunter(int i) {
    if (levelnumText) {
        levelnumText->SetText(fmt::format("Level {0}", engine::SaturatingAdd(i, 1)));
    }
}

void GameInfoView::ReactGameState(GameState _state) {
    switch (_state) {
        case GameState::NONE:
            break;
        case GameState::START:
            SetVisible(winBack.get(), "winBack", false);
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
            SendGAProgressionEvent(engine::ProgressionStatus::Complete);
            break;
        case GameState::GAMEOVER:
            SetPrompt("TRY AGAIN");
            SendGAProgressionEvent(engine::ProgressionStatus::Fail);
            break;
    }
}

void GameInfoView::SendGAProgressionEvent(engine::ProgressionStatus status) {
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
}

void GameInfoView::OnDestroy() {
    _subscriptions.clear();
    _progression.reset();
}

void GameInfoView::SetVisible(engine::GameObject* object, std::string_view widget, bool visible) {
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

}  // namespace Pellworth
